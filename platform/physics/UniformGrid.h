#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/BoundsBatch.h"
#include "platform/physics/BroadPhaseProxy.h"

namespace rg {

// The cells an axis-aligned box covers, inclusive on both ends.
struct CellRange {
    std::int32_t lo[3] = {0, 0, 0};
    std::int32_t hi[3] = {0, 0, 0};

    bool single() const { return lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2]; }
    // Whether it covers more than `limit` cells (without overflowing on huge ranges).
    bool Exceeds(std::int64_t limit) const {
        std::int64_t n = 1;
        for (int k = 0; k < 3; ++k) {
            n *= std::int64_t(hi[k]) - lo[k] + 1;
            if (n > limit) return true;
        }
        return false;
    }
};

// A sparse uniform grid of cubic cells. Cell (0, 0, 0) is centred on the origin, so objects
// placed on whole multiples of the cell size (a board of unit cells, the board plane z = 0)
// sit in one cell each. Each cell holds a persistent list of static items and, for one
// step, the dynamic items that cover it.
class UniformGrid {
public:
    using Item = BroadPhaseProxy;
    // A cell's items of one shape: for a moving box their bounds are tested first, a moving
    // sphere is tested exactly against their shapes.
    template <class Shapes>
    struct Statics {
        std::vector<Item> items;
        BoundsBatch bounds;  // of `items`, in the same order
        Shapes shapes;       // likewise
    };
    struct Cell {
        std::uint64_t key = 0;
        std::int32_t coord[3] = {0, 0, 0};
        std::uint32_t dynamicStamp = 0;  // the dynamic lists belong to the step of this stamp
        // Changes whenever the static lists do, to a number no other cell has had since the
        // grid was made: what was worked out from them holds while it is unchanged.
        std::uint32_t version = 0;
        Statics<BoxBatch> staticBoxes;
        Statics<SphereBatch> staticSpheres;
        std::vector<std::uint32_t> dynamicBoxes;    // ids
        BoundsBatch dynamicBoxBounds;               // of `dynamicBoxes`, in the same order
        std::vector<std::uint32_t> dynamicSpheres;  // moved boxes meet these by their proxies' bounds
        SphereBatch dynamicSphereShapes;

        bool empty() const { return staticBoxes.items.empty() && staticSpheres.items.empty(); }
    };

    explicit UniformGrid(float cellSize = 1.0f);

    // Drops every cell (the caller re-adds what it needs).
    void SetCellSize(float cellSize);
    float cellSize() const { return _cellSize; }

    // The cells a box covers, written in place (a copy of a freshly built range would stall
    // the store buffer).
    void RangeOf(Vector3 min, Vector3 max, CellRange& r) const {
        for (int k = 0; k < 3; ++k) {
            r.lo[k] = CellOf(min[k] * _inverseCellSize);
            r.hi[k] = CellOf(max[k] * _inverseCellSize);
        }
    }

    // Whether a box covers exactly the cells of a range, as RangeOf would say (false also
    // for a box that is not finite). Compares instead of converting: for a moving ball that
    // keeps its cells.
    bool Keeps(const Aabb& b, const CellRange& r) const {
        // RangeOf floors these values; their floor is lo exactly when lo <= c < lo + 1.
#if defined(__SSE2__)
        // The three axes side by side; the fourth lane (0 in cell 0) always passes.
        const __m128 inverse = _mm_set1_ps(_inverseCellSize), half = _mm_set1_ps(0.5f), one = _mm_set1_ps(1.0f);
        const __m128 cMin = _mm_add_ps(_mm_mul_ps(_mm_setr_ps(b.min.x, b.min.y, b.min.z, 0), inverse), half);
        const __m128 cMax = _mm_add_ps(_mm_mul_ps(_mm_setr_ps(b.max.x, b.max.y, b.max.z, 0), inverse), half);
        const __m128 lo = _mm_cvtepi32_ps(_mm_setr_epi32(r.lo[0], r.lo[1], r.lo[2], 0));
        const __m128 hi = _mm_cvtepi32_ps(_mm_setr_epi32(r.hi[0], r.hi[1], r.hi[2], 0));
        const __m128 in = _mm_and_ps(_mm_and_ps(_mm_cmple_ps(lo, cMin), _mm_cmplt_ps(cMin, _mm_add_ps(lo, one))),
                                     _mm_and_ps(_mm_cmple_ps(hi, cMax), _mm_cmplt_ps(cMax, _mm_add_ps(hi, one))));
        return _mm_movemask_ps(in) == 0xF;
#else
        bool in = true;
        for (int k = 0; k < 3; ++k) {
            float cMin = b.min[k] * _inverseCellSize + 0.5f;
            float cMax = b.max[k] * _inverseCellSize + 0.5f;
            auto lo = static_cast<float>(r.lo[k]);
            auto hi = static_cast<float>(r.hi[k]);
            in &= (lo <= cMin) & (cMin < lo + 1) & (hi <= cMax) & (cMax < hi + 1);
        }
        return in;
#endif
    }

    void AddStatic(const Item& item, const CellRange& range, const WorldBox& box);
    void AddStatic(const Item& item, const CellRange& range, const WorldSphere& sphere);
    void RemoveStatic(std::uint32_t id, bool sphere, const CellRange& range);

    // One step's dynamic items: BeginStep, then AddDynamic for each (with its shape if it is
    // a sphere), then read the touched cells.
    void BeginStep();
    void AddDynamic(std::uint32_t id, const Aabb& bounds, const WorldSphere* sphere, const CellRange& range);
    // The same for an id in one cell whose index was looked up before (see CellIndex).
    void AddDynamicAt(std::uint32_t id, const Aabb& bounds, const WorldSphere* sphere, std::uint32_t cellIndex) {
        Cell& cell = _cells[cellIndex];
        if (cell.dynamicStamp != _stamp) {
            cell.dynamicStamp = _stamp;
            cell.dynamicBoxes.clear();
            cell.dynamicBoxBounds.Clear();
            cell.dynamicSpheres.clear();
            cell.dynamicSphereShapes.Clear();
            _touched.push_back(cellIndex);
        }
        if (sphere) {
            cell.dynamicSpheres.push_back(id);
            cell.dynamicSphereShapes.Add(*sphere);
        } else {
            cell.dynamicBoxes.push_back(id);
            cell.dynamicBoxBounds.Add(bounds);
        }
    }
    // The index of a cell, valid while epoch() is unchanged.
    std::uint32_t CellIndex(std::int32_t x, std::int32_t y, std::int32_t z) { return FindOrAdd(x, y, z); }
    // Changes whenever cell indices are renumbered.
    std::uint32_t epoch() const { return _epoch; }
    // Indices of the cells that dynamic items cover, in the order they were first covered.
    const std::vector<std::uint32_t>& touchedCells() const { return _touched; }
    const Cell& cellAt(std::uint32_t index) const { return _cells[index]; }

    std::size_t cellCount() const { return _cells.size(); }

private:
    struct Bucket {
        std::uint64_t key;
        std::uint32_t cell;
    };
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    // Cell coordinates are kept within 21 bits each so that three of them pack into a key.
    static std::int32_t CellOf(float v) {
        constexpr float kLimit = 1048575.0f;
        float c = v + 0.5f;
        c = c < -kLimit ? -kLimit : c;
        c = c > kLimit ? kLimit : c;
        auto i = static_cast<std::int32_t>(c);  // rounds towards zero
        return i - (c < static_cast<float>(i));
    }
    static std::uint64_t Key(std::int32_t x, std::int32_t y, std::int32_t z);
    std::size_t BucketOf(std::uint64_t key) const;
    Cell* Find(std::int32_t x, std::int32_t y, std::int32_t z);
    // Moves other cells when the table grows: keep indices, not references, across it.
    std::uint32_t FindOrAdd(std::int32_t x, std::int32_t y, std::int32_t z);
    void Rehash(std::size_t buckets);
    template <class Shapes, class Shape>
    void Add(Statics<Shapes> Cell::*list, const Item& item, const CellRange& r, const Shape& shape);
    template <class Shapes>
    void Remove(Statics<Shapes> Cell::*list, std::uint32_t id, const CellRange& r);
    void DropEmptyCells();

    float _cellSize = 1.0f;
    float _inverseCellSize = 1.0f;
    std::vector<Cell> _cells;
    std::vector<Bucket> _buckets;
    int _shift = 64;
    std::uint32_t _stamp = 1;
    std::size_t _nextCompaction = 1024;
    std::uint32_t _epoch = 0;
    std::uint32_t _versions = 0;  // the last version given to a cell
    std::vector<std::uint32_t> _touched;
};

}  // namespace rg
