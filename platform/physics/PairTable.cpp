/*
 * Keeps a dense pair list and a keyed index in step, so that removing a pair moves just the last
 * one instead of shifting all that follow.
 */
#include "platform/physics/PairTable.h"

namespace rg {

void PairTable::Add(const Pair& p) {
    bool added;
    _index.Emplace(Key(p.a, p.b), static_cast<std::uint32_t>(_pairs.size()), added);
    _pairs.push_back(p);
}

void PairTable::RemoveAt(std::size_t index) {
    _index.Erase(Key(_pairs[index].a, _pairs[index].b));
    const std::size_t last = _pairs.size() - 1;
    if (index != last) {
        *_index.Find(Key(_pairs[last].a, _pairs[last].b)) = static_cast<std::uint32_t>(index);
        _pairs[index] = _pairs[last];
    }
    _pairs.pop_back();
}

}  // namespace rg
