#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/WorldShape.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rg {

// Axis-aligned boxes in groups of four stored axis by axis, so that one box is tested
// against four at a time. A grid cell keeps its candidates' bounds in one of these.
class BoundsBatch {
public:
    void Clear() {
        _groups.clear();
        _count = 0;
    }
    void Add(const Aabb& b) {
        std::size_t lane = _count & 3;
        if (lane == 0) _groups.push_back(kEmptyGroup);  // unused lanes meet nothing
        Group& g = _groups.back();
        g.minX[lane] = b.min.x, g.minY[lane] = b.min.y, g.minZ[lane] = b.min.z;
        g.maxX[lane] = b.max.x, g.maxY[lane] = b.max.y, g.maxZ[lane] = b.max.z;
        ++_count;
    }
    std::size_t size() const { return _count; }

    // Calls f(index) for every box in [begin, size()) that overlaps (or touches) a.
    template <class F>
    void ForEachOverlap(const Aabb& a, std::size_t begin, F&& f) const {
        if (begin >= _count) return;
        std::size_t first = begin >> 2;
        unsigned skip = (1u << (begin & 3)) - 1;  // lanes before `begin` in the first group
#if defined(__SSE2__)
        const __m128 aMinX = _mm_set1_ps(a.min.x), aMinY = _mm_set1_ps(a.min.y), aMinZ = _mm_set1_ps(a.min.z);
        const __m128 aMaxX = _mm_set1_ps(a.max.x), aMaxY = _mm_set1_ps(a.max.y), aMaxZ = _mm_set1_ps(a.max.z);
        for (std::size_t gi = first; gi < _groups.size(); ++gi) {
            const Group& g = _groups[gi];
            __m128 m = _mm_and_ps(_mm_cmple_ps(aMinX, _mm_loadu_ps(g.maxX)), _mm_cmple_ps(_mm_loadu_ps(g.minX), aMaxX));
            m = _mm_and_ps(
                m, _mm_and_ps(_mm_cmple_ps(aMinY, _mm_loadu_ps(g.maxY)), _mm_cmple_ps(_mm_loadu_ps(g.minY), aMaxY)));
            m = _mm_and_ps(
                m, _mm_and_ps(_mm_cmple_ps(aMinZ, _mm_loadu_ps(g.maxZ)), _mm_cmple_ps(_mm_loadu_ps(g.minZ), aMaxZ)));
            unsigned bits = static_cast<unsigned>(_mm_movemask_ps(m));
#else
        for (std::size_t gi = first; gi < _groups.size(); ++gi) {
            const Group& g = _groups[gi];
            unsigned bits = 0;
            for (unsigned lane = 0; lane < 4; ++lane)
                bits |= unsigned((a.min.x <= g.maxX[lane]) & (g.minX[lane] <= a.max.x) & (a.min.y <= g.maxY[lane]) &
                                 (g.minY[lane] <= a.max.y) & (a.min.z <= g.maxZ[lane]) & (g.minZ[lane] <= a.max.z))
                        << lane;
#endif
            if (gi == first) bits &= ~skip;
            while (bits) {
                unsigned lane = static_cast<unsigned>(__builtin_ctz(bits));
                bits &= bits - 1;
                f(gi * 4 + lane);
            }
        }
    }

private:
    struct Group {
        float minX[4], minY[4], minZ[4];
        float maxX[4], maxY[4], maxZ[4];
    };
    static constexpr float kInf = std::numeric_limits<float>::infinity();
    static constexpr Group kEmptyGroup = {{kInf, kInf, kInf, kInf},     {kInf, kInf, kInf, kInf},
                                          {kInf, kInf, kInf, kInf},     {-kInf, -kInf, -kInf, -kInf},
                                          {-kInf, -kInf, -kInf, -kInf}, {-kInf, -kInf, -kInf, -kInf}};

    std::vector<Group> _groups;
    std::size_t _count = 0;
};

}  // namespace rg
