#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/IdMap.h"

namespace rg {

// The current pairs of the collision world in one flat table: a dense list that a step walks
// from end to end, and a flat index from a pair of slots to its place there.
class PairTable {
public:
    struct Pair {
        std::uint32_t a;  // the lower slot
        std::uint32_t b;
        std::uint32_t generationA;  // the slots' generations when the pair was met
        std::uint32_t generationB;
        std::uint32_t stamp;  // the last step that saw it
        std::uint8_t kind;    // the world's kind of pair
    };

    // The pair of slots a < b, or nullptr.
    Pair* Find(std::uint32_t a, std::uint32_t b) {
        const std::uint32_t* index = _index.Find(Key(a, b));
        return index ? &_pairs[*index] : nullptr;
    }
    // Adds a pair that is not in the table.
    void Add(const Pair& p);
    // Removes the pair at a place in the list; the last pair takes that place.
    void RemoveAt(std::size_t index);

    std::vector<Pair>& pairs() { return _pairs; }
    std::size_t size() const { return _pairs.size(); }

private:
    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; }

    std::vector<Pair> _pairs;
    IdMap _index;  // pair key -> place in _pairs
};

}  // namespace rg
