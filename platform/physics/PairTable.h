#pragma once

#include <cstdint>
#include <vector>

namespace rg {

// The current pairs of the collision world: a dense list that a step walks from end to end,
// and through it for each slot the list of that slot's pairs, so that finding a pair walks
// the shorter of its sides' lists (a rolling ball has one or two) instead of hashing.
// A pair can also be held: a caller that meets it step after step keeps its index under a
// number of its own (a holder) and reaches it without looking for it; the table keeps that
// index right when the pair moves in the list, and sets it to kNone when the pair goes.
class PairTable {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Pair {
        std::uint32_t a;  // the lower slot
        std::uint32_t b;
        std::uint32_t generationA;  // the slots' generations when the pair was met
        std::uint32_t generationB;
        std::uint32_t stamp;  // the last step that saw it
        std::uint8_t kind;    // the world's kind of pair
        bool heard = false;   // some side listens to its stay messages
        // The neighbours in a's list (side 0) and in b's list (side 1).
        std::uint32_t next[2] = {kNone, kNone};
        std::uint32_t prev[2] = {kNone, kNone};
        std::uint32_t holder = kNone;
    };

    // The pair of slots a < b, or nullptr.
    Pair* Find(std::uint32_t a, std::uint32_t b) {
        if (b >= _lists.size()) return nullptr;
        const bool fromA = _lists[a].count <= _lists[b].count;
        const std::uint32_t self = fromA ? a : b;
        const std::uint32_t other = fromA ? b : a;
        for (std::uint32_t i = _lists[self].first; i != kNone;) {
            Pair& p = _pairs[i];
            const int side = p.a == self ? 0 : 1;
            if ((side == 0 ? p.b : p.a) == other) return &p;
            i = p.next[side];
        }
        return nullptr;
    }
    // Adds a pair that is not in the table.
    void Add(const Pair& p);
    // Removes the pair at a place in the list; the last pair takes that place.
    void RemoveAt(std::size_t index);
    // Gives the pair at a place in the list to a holder that holds nothing, and takes it back.
    void Hold(std::uint32_t index, std::uint32_t holder);
    void Release(std::uint32_t holder);
    // The place of the pair a holder holds, or kNone.
    std::uint32_t held(std::uint32_t holder) const { return holder < _held.size() ? _held[holder] : kNone; }

    std::vector<Pair>& pairs() { return _pairs; }
    std::size_t size() const { return _pairs.size(); }

private:
    struct List {
        std::uint32_t first = kNone;
        std::uint32_t count = 0;
    };
    void Link(std::uint32_t index, int side);
    void Unlink(std::uint32_t index, int side);
    // Points the neighbours of the pair now at `index` (moved from elsewhere) at it.
    void Repoint(std::uint32_t index, int side);
    std::uint32_t SlotOf(const Pair& p, int side) const { return side == 0 ? p.a : p.b; }
    static int SideOf(const Pair& p, std::uint32_t slot) { return p.a == slot ? 0 : 1; }

    std::vector<Pair> _pairs;
    std::vector<List> _lists;          // by slot
    std::vector<std::uint32_t> _held;  // by holder
};

}  // namespace rg
