#include "app/window/RewardTextGroups.h"

#include <unordered_map>

namespace rg {

std::vector<RewardTextGroups::Group> RewardTextGroups::Gather(const std::vector<PrizeCanvasText::Entry>& entries,
                                                              double moment) {
    std::vector<Group> groups;
    // The open group of each source: the index of its latest group.
    std::unordered_map<std::uint64_t, std::size_t> open;
    auto join = [&](Group& g, const PrizeCanvasText::Entry& e) {
        g.amount += e.amount;
        ++g.payments;
    };
    for (const PrizeCanvasText::Entry& e : entries) {
        auto it = open.find(e.source);
        if (e.source != 0 && it != open.end() && e.start - groups[it->second].first.start <= moment) {
            join(groups[it->second], e);
            continue;
        }
        // A payment rising where another group of the moment rises would print over it.
        Group* near = nullptr;
        for (std::size_t i = groups.size(); i-- > 0 && e.start - groups[i].first.start <= moment;)
            if ((groups[i].first.at - e.at).sqrMagnitude() < kNear * kNear) near = &groups[i];
        if (near) {
            join(*near, e);
            continue;
        }
        groups.push_back({e, e.amount, 1});
        if (e.source != 0) open[e.source] = groups.size() - 1;
    }
    return groups;
}

}  // namespace rg
