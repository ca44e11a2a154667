#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"

namespace rg {

// The cells an axis-aligned box covers, inclusive on both ends.
struct CellRange {
    std::int32_t lo[3] = {0, 0, 0};
    std::int32_t hi[3] = {0, 0, 0};

    // As a double: a huge box may cover more cells than an integer holds.
    double count() const {
        return double(hi[0] - lo[0] + 1) * double(hi[1] - lo[1] + 1) * double(hi[2] - lo[2] + 1);
    }
};

// A sparse uniform grid of cubic cells. Cell (0, 0, 0) is centred on the origin, so objects
// placed on whole multiples of the cell size (a board of unit cells, the board plane z = 0)
// sit in one cell each. Each cell holds a persistent list of static ids and a list of
// dynamic ids that lives for one step.
class UniformGrid {
public:
    struct Cell {
        std::uint64_t key = 0;
        std::vector<std::uint32_t> statics;
        std::uint32_t dynamicStamp = 0;
        std::int32_t dynamicHead = -1;
    };
    struct DynamicNode {
        std::uint32_t id;
        std::int32_t next;
    };

    explicit UniformGrid(float cellSize = 1.0f);

    // Drops every cell (the caller re-adds what it needs).
    void SetCellSize(float cellSize);
    float cellSize() const { return _cellSize; }

    CellRange RangeOf(Vector3 min, Vector3 max) const;

    Cell* Find(std::int32_t x, std::int32_t y, std::int32_t z);
    // May move other cells: do not hold a Cell reference across this call.
    Cell& FindOrAdd(std::int32_t x, std::int32_t y, std::int32_t z);

    void AddStatic(std::uint32_t id, const CellRange& range);
    void RemoveStatic(std::uint32_t id, const CellRange& range);

    // Starts a step: every dynamic list becomes empty.
    void BeginStep();
    void AddDynamic(Cell& cell, std::uint32_t id);
    // The dynamic ids of a cell added in this step, latest first (-1 ends the list).
    std::int32_t DynamicHead(const Cell& cell) const { return cell.dynamicStamp == _stamp ? cell.dynamicHead : -1; }
    const DynamicNode& Node(std::int32_t index) const { return _nodes[static_cast<std::size_t>(index)]; }

    std::size_t cellCount() const { return _cells.size(); }

private:
    struct Bucket {
        std::uint64_t key;
        std::uint32_t cell;
    };
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    static std::uint64_t Key(std::int32_t x, std::int32_t y, std::int32_t z);
    std::size_t BucketOf(std::uint64_t key) const;
    void Rehash(std::size_t buckets);
    void DropEmptyCells();

    float _cellSize = 1.0f;
    float _inverseCellSize = 1.0f;
    std::vector<Cell> _cells;
    std::vector<Bucket> _buckets;
    int _shift = 64;
    std::vector<DynamicNode> _nodes;
    std::uint32_t _stamp = 1;
};

}  // namespace rg
