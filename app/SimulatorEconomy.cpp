#include "app/SimulatorEconomy.h"

#include <algorithm>

namespace rg {

namespace {
using json = nlohmann::ordered_json;

json Goal(const char* goal, json measured, bool met) {
    return {{"goal", goal}, {"measured", std::move(measured)}, {"met", met}};
}
}  // namespace

json SimulatorEconomy::Measure(const json& summary, const SimulatorLedger& ledger, int maxLevel) {
    json e = json::object();
    const auto& rows = ledger.timeline();

    // What an hour away pays against an hour of the same board online, at each checkpoint:
    // the online rate is the gold earned over the last kRateWindow seconds of one level (a
    // checkpoint soon after a level change waits until the new board has played that long).
    json checkpoints = json::array();
    bool offlineMet = true;
    int offlineChecked = 0;
    std::size_t from = 0;
    for (double at : kCheckpoints) {
        std::size_t end = from;
        while (end < rows.size() && rows[end].time < at) ++end;
        std::size_t start = end;
        for (; end < rows.size(); ++end) {
            start = end;
            while (start > 0 && rows[start - 1].level == rows[end].level &&
                   rows[start - 1].unlockedLevel == rows[end].unlockedLevel &&
                   rows[end].time - rows[start].time < kRateWindow)
                --start;
            if (rows[end].time - rows[start].time >= kRateWindow) break;
        }
        if (end >= rows.size()) break;
        const SimulatorLedger::Row& a = rows[start];
        const SimulatorLedger::Row& b = rows[end];
        const double hourOnline = (b.totalEarned - a.totalEarned) / (b.time - a.time) * 3600;
        const double share = hourOnline > 0 ? b.offlinePerHour / hourOnline : 0;
        checkpoints.push_back({{"seconds", b.time},
                               {"level", b.level},
                               {"goldPerMinute", hourOnline / 60},
                               {"offlinePerHour", b.offlinePerHour},
                               {"offlineShare", share}});
        from = end + 1;
    }
    e["checkpoints"] = std::move(checkpoints);

    // The same comparison over the last kRateWindow seconds before each level purchase, when
    // the level's board is at its best: the goal is measured there, since the offline rate is
    // kept across levels while a new level's board starts empty.
    json beforeLevels = json::array();
    for (const auto& t : ledger.levelTimes()) {
        auto end =
            std::find_if(rows.begin(), rows.end(), [&](const SimulatorLedger::Row& r) { return r.time >= t.seconds; });
        if (end == rows.begin()) continue;
        --end;  // the last row before the purchase
        auto start = end;
        while (start != rows.begin() && (start - 1)->level == end->level && end->time - start->time < kRateWindow)
            --start;
        if (end->time <= start->time) continue;
        const double hourOnline = (end->totalEarned - start->totalEarned) / (end->time - start->time) * 3600;
        const double share = hourOnline > 0 ? end->offlinePerHour / hourOnline : 0;
        beforeLevels.push_back({{"level", t.level},
                                {"seconds", end->time},
                                {"goldPerMinute", hourOnline / 60},
                                {"offlinePerHour", end->offlinePerHour},
                                {"offlineShare", share}});
        offlineMet = offlineMet && share >= 0.1 && share <= 0.5;
        ++offlineChecked;
    }
    e["beforeLevelPurchases"] = std::move(beforeLevels);

    // Each level's time from the purchase of the one before (from the start for level 2).
    json durations = json::array();
    double previous = 0, before = -1, restart = -1;
    bool ratiosMet = true;
    int ratios = 0;
    for (const auto& t : ledger.levelTimes()) {
        const double d = t.seconds - previous;
        json entry = {{"level", t.level}, {"seconds", d}};
        if (before > 0) {
            entry["ratio"] = d / before;
            ratiosMet = ratiosMet && d / before >= 1.2 && d / before <= 2;
            ++ratios;
        }
        durations.push_back(std::move(entry));
        if (t.level > maxLevel && restart < 0) restart = t.seconds;
        before = d;
        previous = t.seconds;
    }
    e["levelDurations"] = durations;
    e["restartSeconds"] = restart >= 0 ? json(restart) : json(nullptr);

    json goals = json::array();
    const json& tutorial = summary.contains("tutorialSeconds") ? summary["tutorialSeconds"] : json(nullptr);
    goals.push_back(Goal("tutorial done within 90 s", tutorial, tutorial.is_number() && tutorial.get<double>() <= 90));
    const json level2 = durations.empty() ? json(nullptr) : durations[0]["seconds"];
    goals.push_back(Goal("level 2 bought after 8 to 20 minutes", level2,
                         level2.is_number() && level2.get<double>() >= 480 && level2.get<double>() <= 1200));
    goals.push_back(
        Goal("each later level takes 1.2 to 2 times as long as the one before", ratios, ratios > 0 && ratiosMet));
    int reached = 0;
    for (double t : ledger.shapeLevelTimes()) reached += t >= 0 ? 1 : 0;
    goals.push_back(Goal("every shape level 1 to 15 reached", reached, reached >= 15));
    goals.push_back(Goal("the restart past the last level after 6 to 30 hours", e["restartSeconds"],
                         restart >= 6 * 3600 && restart <= 30 * 3600));
    goals.push_back(Goal("never more than 3 minutes with nothing to do", ledger.longestIdleSeconds(),
                         ledger.longestIdleSeconds() <= 180));
    goals.push_back(Goal("an hour away pays 10 % to 50 % of an hour online before each level purchase", offlineChecked,
                         offlineChecked > 0 && offlineMet));
    goals.push_back(Goal("no ball destroyed", ledger.ballsDestroyed(), ledger.ballsDestroyed() == 0));
    e["goals"] = std::move(goals);
    return e;
}

}  // namespace rg
