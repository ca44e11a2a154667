#include "platform/physics/UniformGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace rg {

namespace {
// Cell coordinates are kept within 21 bits each so that three of them pack into a key.
constexpr float kCellLimit = 1048575.0f;

std::int32_t CellOf(float v) {
    float c = std::floor(v + 0.5f);
    return static_cast<std::int32_t>(std::clamp(c, -kCellLimit, kCellLimit));
}
}  // namespace

UniformGrid::UniformGrid(float cellSize) { SetCellSize(cellSize); }

void UniformGrid::SetCellSize(float cellSize) {
    _cellSize = cellSize;
    _inverseCellSize = 1.0f / cellSize;
    _cells.clear();
    _nodes.clear();
    Rehash(64);
}

CellRange UniformGrid::RangeOf(Vector3 min, Vector3 max) const {
    CellRange r;
    for (int k = 0; k < 3; ++k) {
        r.lo[k] = CellOf(min[k] * _inverseCellSize);
        r.hi[k] = CellOf(max[k] * _inverseCellSize);
    }
    return r;
}

std::uint64_t UniformGrid::Key(std::int32_t x, std::int32_t y, std::int32_t z) {
    constexpr std::uint64_t kMask = (1u << 21) - 1;
    return ((std::uint64_t(std::uint32_t(x)) & kMask) << 42) | ((std::uint64_t(std::uint32_t(y)) & kMask) << 21) |
           (std::uint64_t(std::uint32_t(z)) & kMask);
}

std::size_t UniformGrid::BucketOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> _shift);
}

void UniformGrid::Rehash(std::size_t buckets) {
    _buckets.assign(buckets, Bucket{0, kEmpty});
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
    if (_cells.size() < 1024) return;
    std::size_t used = 0;
    for (const Cell& c : _cells) used += !c.statics.empty();
    if (used * 4 > _cells.size()) return;
    std::erase_if(_cells, [](const Cell& c) { return c.statics.empty(); });
    std::size_t buckets = 64;
    while (buckets < _cells.size() * 2 + 2) buckets *= 2;
    Rehash(buckets);
}

UniformGrid::Cell* UniformGrid::Find(std::int32_t x, std::int32_t y, std::int32_t z) {
    std::uint64_t key = Key(x, y, z);
    std::size_t mask = _buckets.size() - 1;
    for (std::size_t b = BucketOf(key);; b = (b + 1) & mask) {
        const Bucket& e = _buckets[b];
        if (e.cell == kEmpty) return nullptr;
        if (e.key == key) return &_cells[e.cell];
    }
}

UniformGrid::Cell& UniformGrid::FindOrAdd(std::int32_t x, std::int32_t y, std::int32_t z) {
    std::uint64_t key = Key(x, y, z);
    std::size_t mask = _buckets.size() - 1;
    std::size_t b = BucketOf(key);
    for (;; b = (b + 1) & mask) {
        const Bucket& e = _buckets[b];
        if (e.cell == kEmpty) break;
        if (e.key == key) return _cells[e.cell];
    }
    _buckets[b] = {key, static_cast<std::uint32_t>(_cells.size())};
    _cells.emplace_back().key = key;
    if (_cells.size() * 2 > _buckets.size()) Rehash(_buckets.size() * 2);
    return _cells.back();
}

void UniformGrid::AddStatic(std::uint32_t id, const CellRange& r) {
    for (std::int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (std::int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (std::int32_t z = r.lo[2]; z <= r.hi[2]; ++z) FindOrAdd(x, y, z).statics.push_back(id);
}

void UniformGrid::RemoveStatic(std::uint32_t id, const CellRange& r) {
    for (std::int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (std::int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (std::int32_t z = r.lo[2]; z <= r.hi[2]; ++z)
                if (Cell* c = Find(x, y, z)) {
                    auto it = std::find(c->statics.begin(), c->statics.end(), id);
                    if (it != c->statics.end()) {
                        *it = c->statics.back();
                        c->statics.pop_back();
                    }
                }
}

void UniformGrid::BeginStep() {
    ++_stamp;
    _nodes.clear();
    DropEmptyCells();
}

void UniformGrid::AddDynamic(Cell& cell, std::uint32_t id) {
    std::int32_t head = DynamicHead(cell);
    cell.dynamicStamp = _stamp;
    cell.dynamicHead = static_cast<std::int32_t>(_nodes.size());
    _nodes.push_back({id, head});
}

}  // namespace rg
