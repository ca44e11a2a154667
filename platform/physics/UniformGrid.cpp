/*
 * Files items under the cubic cells they cover, with the cells in one vector and an open-addressed
 * hash table mapping packed coordinates to indices in it. Static items stay until removed, and
 * each change to them gives the cell a new version; dynamic lists last one step. BeginStep starts
 * a step and may drop empty cells, which renumbers the rest, so indices kept from before hold only
 * while the epoch is unchanged.
 */
#include "platform/physics/UniformGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace rg {

UniformGrid::UniformGrid(float cellSize) {
    SetCellSize(cellSize);
}

void UniformGrid::SetCellSize(float cellSize) {
    _cellSize = cellSize;
    _inverseCellSize = 1.0f / cellSize;
    // The version counter runs on across the clear, so a result cached against an old cell does
    // not match a new one.
    _cells.clear();
    _nextCompaction = 1024;
    ++_epoch;
    Rehash(64);
}

std::uint64_t UniformGrid::Key(std::int32_t x, std::int32_t y, std::int32_t z) {
    // Keeps the low 21 bits of each coordinate, so negatives pack as two's complement: -1 becomes
    // 2097151, which no other coordinate from CellOf shares.
    constexpr std::uint64_t kMask = (1u << 21) - 1;
    return ((std::uint64_t(std::uint32_t(x)) & kMask) << 42) | ((std::uint64_t(std::uint32_t(y)) & kMask) << 21) |
           (std::uint64_t(std::uint32_t(z)) & kMask);
}

std::size_t UniformGrid::BucketOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> _shift);
}

void UniformGrid::Rehash(std::size_t buckets) {
    _buckets.assign(buckets, Bucket{0, kEmpty});
    // The bucket count must be a power of two: 64 gives a shift of 58, which leaves the hash's top
    // 6 bits, 0 to 63.
    _shift = 64 - std::countr_zero(buckets);
    std::size_t mask = buckets - 1;
    for (std::uint32_t i = 0; i < _cells.size(); ++i) {
        std::size_t b = BucketOf(_cells[i].key);
        while (_buckets[b].cell != kEmpty) b = (b + 1) & mask;
        _buckets[b] = {_cells[i].key, i};
    }
}

void UniformGrid::DropEmptyCells() {
    // Cells that moving objects passed through pile up; drop them once most hold nothing.
    // Looked at only when the table has doubled since the last look.
    if (_cells.size() < _nextCompaction) return;
    std::size_t used = 0;
    for (const Cell& c : _cells) used += !c.empty();
    // With 1024 cells, 256 in use triggers the drop and 257 does not. Only static lists count as
    // use, so this must run before the step files its dynamic items.
    if (used * 4 <= _cells.size()) {
        std::erase_if(_cells, [](const Cell& c) { return c.empty(); });
        ++_epoch;
        std::size_t buckets = 64;
        while (buckets < _cells.size() * 2 + 2) buckets *= 2;
        Rehash(buckets);
    }
    _nextCompaction = std::max<std::size_t>(1024, _cells.size() * 2);
}

UniformGrid::Cell* UniformGrid::Find(std::int32_t x, std::int32_t y, std::int32_t z) {
    std::uint64_t key = Key(x, y, z);
    std::size_t mask = _buckets.size() - 1;
    for (std::size_t b = BucketOf(key);; b = (b + 1) & mask) {
        const Bucket& e = _buckets[b];
        // The table is kept at most half full, so probing always reaches an empty bucket and ends.
        if (e.cell == kEmpty) return nullptr;
        if (e.key == key) return &_cells[e.cell];
    }
}

std::uint32_t UniformGrid::FindOrAdd(std::int32_t x, std::int32_t y, std::int32_t z) {
    std::uint64_t key = Key(x, y, z);
    std::size_t mask = _buckets.size() - 1;
    std::size_t b = BucketOf(key);
    for (;; b = (b + 1) & mask) {
        const Bucket& e = _buckets[b];
        if (e.cell == kEmpty) break;
        if (e.key == key) return e.cell;
    }
    auto index = static_cast<std::uint32_t>(_cells.size());
    _buckets[b] = {key, index};
    Cell& cell = _cells.emplace_back();
    cell.key = key;
    cell.coord[0] = x;
    cell.coord[1] = y;
    cell.coord[2] = z;
    cell.version = ++_versions;
    // The 33rd cell doubles 64 buckets to 128. Rehash refills from _cells, so the index returned
    // stays right.
    if (_cells.size() * 2 > _buckets.size()) Rehash(_buckets.size() * 2);
    return index;
}

template <class Shapes, class Shape>
void UniformGrid::Add(Statics<Shapes> Cell::*list, const Item& item, const CellRange& r, const Shape& shape) {
    for (std::int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (std::int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (std::int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                // Taken anew for each cell, since FindOrAdd may reallocate _cells.
                Cell& cell = _cells[FindOrAdd(x, y, z)];
                cell.version = ++_versions;
                Statics<Shapes>& s = cell.*list;
                s.items.push_back(item);
                s.bounds.Add(item.bounds);
                s.shapes.Add(shape);
            }
}

template <class Shapes>
void UniformGrid::Remove(Statics<Shapes> Cell::*list, std::uint32_t id, const CellRange& r) {
    for (std::int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (std::int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (std::int32_t z = r.lo[2]; z <= r.hi[2]; ++z)
                if (Cell* c = Find(x, y, z)) {
                    Statics<Shapes>& s = c->*list;
                    auto it =
                        std::find_if(s.items.begin(), s.items.end(), [&](const Item& item) { return item.id == id; });
                    if (it == s.items.end()) continue;
                    auto i = static_cast<std::size_t>(it - s.items.begin());
                    // The last item fills the gap; bounds and shapes must close theirs the same
                    // way for index i to mean one item in all three.
                    c->version = ++_versions;
                    *it = s.items.back();
                    s.items.pop_back();
                    s.bounds.RemoveAt(i);
                    s.shapes.RemoveAt(i);
                }
}

void UniformGrid::AddStatic(const Item& item, const CellRange& r, const WorldBox& box) {
    Add(&Cell::staticBoxes, item, r, box);
}

void UniformGrid::AddStatic(const Item& item, const CellRange& r, const WorldSphere& sphere) {
    Add(&Cell::staticSpheres, item, r, sphere);
}

void UniformGrid::RemoveStatic(std::uint32_t id, bool sphere, const CellRange& r) {
    if (sphere)
        Remove(&Cell::staticSpheres, id, r);
    else
        Remove(&Cell::staticBoxes, id, r);
}

void UniformGrid::BeginStep() {
    // A new stamp outdates the dynamic lists of all cells at once; AddDynamicAt clears a cell's
    // lists when it is first used in the step.
    ++_stamp;
    _touched.clear();
    DropEmptyCells();
}

void UniformGrid::AddDynamic(std::uint32_t id, const Aabb& bounds, const WorldSphere* sphere, const CellRange& r) {
    for (std::int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (std::int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (std::int32_t z = r.lo[2]; z <= r.hi[2]; ++z) AddDynamicAt(id, bounds, sphere, FindOrAdd(x, y, z));
}

}  // namespace rg
