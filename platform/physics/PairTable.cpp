#include "platform/physics/PairTable.h"

#include <bit>

namespace rg {

PairTable::PairTable() {
    Rehash(64);
}

void PairTable::Rehash(std::size_t buckets) {
    _buckets.assign(buckets, Bucket{0, kEmpty});
    _mask = buckets - 1;
    _shift = 64 - std::countr_zero(buckets);
    for (std::uint32_t i = 0; i < _pairs.size(); ++i) {
        std::uint64_t key = Key(_pairs[i].a, _pairs[i].b);
        std::size_t b = BucketOf(key);
        while (_buckets[b].index != kEmpty) b = (b + 1) & _mask;
        _buckets[b] = {key, i};
    }
}

std::size_t PairTable::Locate(std::uint64_t key) const {
    std::size_t i = BucketOf(key);
    while (_buckets[i].key != key || _buckets[i].index == kEmpty) i = (i + 1) & _mask;
    return i;
}

void PairTable::Add(const Pair& p) {
    std::uint64_t key = Key(p.a, p.b);
    std::size_t i = BucketOf(key);
    while (_buckets[i].index != kEmpty) i = (i + 1) & _mask;
    _buckets[i] = {key, static_cast<std::uint32_t>(_pairs.size())};
    _pairs.push_back(p);
    if (_pairs.size() * 2 > _buckets.size()) Rehash(_buckets.size() * 2);
}

void PairTable::RemoveAt(std::size_t index) {
    // Empty the pair's bucket and shift later buckets of the same run back into the hole, so
    // that every key stays reachable from its home bucket without gaps.
    std::size_t hole = Locate(Key(_pairs[index].a, _pairs[index].b));
    for (std::size_t j = (hole + 1) & _mask; _buckets[j].index != kEmpty; j = (j + 1) & _mask) {
        std::size_t home = BucketOf(_buckets[j].key);
        bool reachable = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (reachable) continue;
        _buckets[hole] = _buckets[j];
        hole = j;
    }
    _buckets[hole].index = kEmpty;
    std::size_t last = _pairs.size() - 1;
    if (index != last) {
        _buckets[Locate(Key(_pairs[last].a, _pairs[last].b))].index = static_cast<std::uint32_t>(index);
        _pairs[index] = _pairs[last];
    }
    _pairs.pop_back();
}

}  // namespace rg
