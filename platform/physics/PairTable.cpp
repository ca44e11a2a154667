/*
 * Stores pairs in a dense vector and threads each one through two doubly linked lists, one per
 * slot, with indices as links. Because links and holders refer to pairs by index, a pair that
 * moves must have both its lists and its holder entry corrected, which RemoveAt does after filling
 * a gap with the last pair.
 */
#include "platform/physics/PairTable.h"

namespace rg {

void PairTable::Link(std::uint32_t index, int side) {
    Pair& p = _pairs[index];
    List& list = _lists[SlotOf(p, side)];
    p.prev[side] = kNone;
    p.next[side] = list.first;
    if (list.first != kNone) {
        Pair& head = _pairs[list.first];
        // The old head may have the shared slot on its other side: slot 3 is side 1 in pair (1, 3)
        // but side 0 in (3, 7).
        head.prev[SideOf(head, SlotOf(p, side))] = index;
    }
    list.first = index;
    ++list.count;
}

void PairTable::Unlink(std::uint32_t index, int side) {
    Pair& p = _pairs[index];
    const std::uint32_t slot = SlotOf(p, side);
    List& list = _lists[slot];
    if (p.prev[side] == kNone) {
        list.first = p.next[side];
    } else {
        Pair& before = _pairs[p.prev[side]];
        before.next[SideOf(before, slot)] = p.next[side];
    }
    if (p.next[side] != kNone) {
        Pair& after = _pairs[p.next[side]];
        after.prev[SideOf(after, slot)] = p.prev[side];
    }
    --list.count;
}

void PairTable::Repoint(std::uint32_t index, int side) {
    const Pair& p = _pairs[index];
    const std::uint32_t slot = SlotOf(p, side);
    if (p.prev[side] == kNone) {
        _lists[slot].first = index;
    } else {
        Pair& before = _pairs[p.prev[side]];
        before.next[SideOf(before, slot)] = index;
    }
    if (p.next[side] != kNone) {
        Pair& after = _pairs[p.next[side]];
        after.prev[SideOf(after, slot)] = index;
    }
}

void PairTable::Add(const Pair& p) {
    // b is the higher slot, so this makes room for a as well.
    if (p.b >= _lists.size()) _lists.resize(p.b + 1);
    auto index = static_cast<std::uint32_t>(_pairs.size());
    _pairs.push_back(p);
    Link(index, 0);
    Link(index, 1);
}

void PairTable::RemoveAt(std::size_t index) {
    auto i = static_cast<std::uint32_t>(index);
    // Both unlinks must precede the move: the last pair may be a neighbour, and it has to be
    // copied with its links already corrected.
    Unlink(i, 0);
    Unlink(i, 1);
    if (_pairs[i].holder != kNone) _held[_pairs[i].holder] = kNone;
    const auto last = static_cast<std::uint32_t>(_pairs.size() - 1);
    if (i != last) {
        _pairs[i] = _pairs[last];
        Repoint(i, 0);
        Repoint(i, 1);
        if (_pairs[i].holder != kNone) _held[_pairs[i].holder] = i;
    }
    _pairs.pop_back();
}

void PairTable::Hold(std::uint32_t index, std::uint32_t holder) {
    if (holder >= _held.size()) _held.resize(holder + 1, kNone);
    _pairs[index].holder = holder;
    _held[holder] = index;
}

void PairTable::Release(std::uint32_t holder) {
    const std::uint32_t index = held(holder);
    // Releasing a holder that holds nothing does nothing.
    if (index == kNone) return;
    _pairs[index].holder = kNone;
    _held[holder] = kNone;
}

}  // namespace rg
