#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/WorldShape.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rg {

// Items of N floats in groups of four stored field by field, so that one query meets four
// items at a time. Unused lanes hold the values of Empty, chosen to meet nothing.
template <std::size_t N, const float (&Empty)[N]>
class LaneGroups {
public:
    struct Group {
        float f[N][4];
    };

    void Clear() {
        _groups.clear();
        _count = 0;
    }
    void Add(const float (&v)[N]) {
        std::size_t lane = _count & 3;
        if (lane == 0) _groups.push_back(kEmptyGroup);
        Group& g = _groups.back();
        for (std::size_t k = 0; k < N; ++k) g.f[k][lane] = v[k];
        ++_count;
    }
    // Moves the last item into place i (the order callers keep beside this one).
    void RemoveAt(std::size_t i) {
        std::size_t last = _count - 1;
        Group& to = _groups[i >> 2];
        Group& from = _groups[last >> 2];
        for (std::size_t k = 0; k < N; ++k) {
            to.f[k][i & 3] = from.f[k][last & 3];
            from.f[k][last & 3] = Empty[k];
        }
        if ((last & 3) == 0) _groups.pop_back();
        _count = last;
    }
    std::size_t size() const { return _count; }
    const std::vector<Group>& groups() const { return _groups; }

    // The lane masks that test(group) gives for all groups side by side: for at most 64 items.
    template <class Test>
    std::uint64_t Mask(Test&& test) const {
        std::uint64_t bits = 0;
        for (std::size_t gi = 0; gi < _groups.size(); ++gi) bits |= std::uint64_t(test(_groups[gi])) << (4 * gi);
        return bits;
    }

    // Calls f(index) for each set bit of the lane masks that test(group) gives for the
    // groups holding items [begin, size()).
    template <class Test, class F>
    void ForEachHit(std::size_t begin, Test&& test, F&& f) const {
        if (begin >= _count) return;
        std::size_t first = begin >> 2;
        unsigned skip = (1u << (begin & 3)) - 1;  // lanes before `begin` in the first group
        for (std::size_t gi = first; gi < _groups.size(); ++gi) {
            unsigned bits = test(_groups[gi]);
            if (gi == first) bits &= ~skip;
            while (bits) {
                unsigned lane = static_cast<unsigned>(__builtin_ctz(bits));
                bits &= bits - 1;
                f(gi * 4 + lane);
            }
        }
    }

private:
    static constexpr Group MakeEmptyGroup() {
        Group g{};
        for (std::size_t k = 0; k < N; ++k)
            for (float& v : g.f[k]) v = Empty[k];
        return g;
    }
    static constexpr Group kEmptyGroup = MakeEmptyGroup();

    std::vector<Group> _groups;
    std::size_t _count = 0;
};

namespace batch_detail {
inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kEmptyBounds[6] = {kInf, kInf, kInf, -kInf, -kInf, -kInf};
// Far away with no radius: the distance is infinite, the reach finite.
inline constexpr float kEmptySphere[4] = {kInf, kInf, kInf, 0};
// No axes and a negative infinite size: every point is infinitely far outside.
inline constexpr float kEmptyBox[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -kInf, -kInf, -kInf};
#if defined(__SSE2__)
inline __m128 Load(const float (&v)[4]) {
    return _mm_loadu_ps(v);
}
#endif
}  // namespace batch_detail

// Axis-aligned boxes, tested for overlap with one box four at a time. A grid cell keeps its
// candidates' bounds in these.
class BoundsBatch {
public:
    void Clear() { _lanes.Clear(); }
    void Add(const Aabb& b) { _lanes.Add({b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z}); }
    void RemoveAt(std::size_t i) { _lanes.RemoveAt(i); }
    std::size_t size() const { return _lanes.size(); }

    // Calls f(index) for every box in [begin, size()) that overlaps (or touches) a.
    template <class F>
    void ForEachOverlap(const Aabb& a, std::size_t begin, F&& f) const {
#if defined(__SSE2__)
        const __m128 aMinX = _mm_set1_ps(a.min.x), aMinY = _mm_set1_ps(a.min.y), aMinZ = _mm_set1_ps(a.min.z);
        const __m128 aMaxX = _mm_set1_ps(a.max.x), aMaxY = _mm_set1_ps(a.max.y), aMaxZ = _mm_set1_ps(a.max.z);
        auto test = [&](const Group& g) {
            using batch_detail::Load;
            __m128 m = _mm_and_ps(_mm_cmple_ps(aMinX, Load(g.f[3])), _mm_cmple_ps(Load(g.f[0]), aMaxX));
            m = _mm_and_ps(m, _mm_and_ps(_mm_cmple_ps(aMinY, Load(g.f[4])), _mm_cmple_ps(Load(g.f[1]), aMaxY)));
            m = _mm_and_ps(m, _mm_and_ps(_mm_cmple_ps(aMinZ, Load(g.f[5])), _mm_cmple_ps(Load(g.f[2]), aMaxZ)));
            return static_cast<unsigned>(_mm_movemask_ps(m));
        };
#else
        auto test = [&](const Group& g) {
            unsigned bits = 0;
            for (unsigned l = 0; l < 4; ++l)
                bits |= unsigned((a.min.x <= g.f[3][l]) & (g.f[0][l] <= a.max.x) & (a.min.y <= g.f[4][l]) &
                                 (g.f[1][l] <= a.max.y) & (a.min.z <= g.f[5][l]) & (g.f[2][l] <= a.max.z))
                        << l;
            return bits;
        };
#endif
        _lanes.ForEachHit(begin, test, f);
    }

private:
    using Group = LaneGroups<6, batch_detail::kEmptyBounds>::Group;
    LaneGroups<6, batch_detail::kEmptyBounds> _lanes;
};

// Spheres, tested exactly against one sphere four at a time, with the arithmetic of
// Intersection::SphereSphere so that both give the same answer.
class SphereBatch {
public:
    void Clear() { _lanes.Clear(); }
    void Add(const WorldSphere& s) { _lanes.Add({s.center.x, s.center.y, s.center.z, s.radius}); }
    void RemoveAt(std::size_t i) { _lanes.RemoveAt(i); }
    std::size_t size() const { return _lanes.size(); }

    // Calls f(index) for every sphere in [begin, size()) that overlaps (or touches) s.
    template <class F>
    void ForEachOverlap(const WorldSphere& s, std::size_t begin, F&& f) const {
#if defined(__SSE2__)
        const __m128 x = _mm_set1_ps(s.center.x), y = _mm_set1_ps(s.center.y), z = _mm_set1_ps(s.center.z);
        const __m128 r = _mm_set1_ps(s.radius);
        auto test = [&](const Group& g) {
            using batch_detail::Load;
            __m128 dx = _mm_sub_ps(x, Load(g.f[0]));
            __m128 dy = _mm_sub_ps(y, Load(g.f[1]));
            __m128 dz = _mm_sub_ps(z, Load(g.f[2]));
            __m128 sq = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
            __m128 sum = _mm_add_ps(r, Load(g.f[3]));
            return static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(sq, _mm_mul_ps(sum, sum))));
        };
#else
        auto test = [&](const Group& g) {
            unsigned bits = 0;
            for (unsigned l = 0; l < 4; ++l) {
                float dx = s.center.x - g.f[0][l], dy = s.center.y - g.f[1][l], dz = s.center.z - g.f[2][l];
                float sum = s.radius + g.f[3][l];
                bits |= unsigned(dx * dx + dy * dy + dz * dz <= sum * sum) << l;
            }
            return bits;
        };
#endif
        _lanes.ForEachHit(begin, test, f);
    }

private:
    using Group = LaneGroups<4, batch_detail::kEmptySphere>::Group;
    LaneGroups<4, batch_detail::kEmptySphere> _lanes;
};

// Oriented boxes, tested exactly against one sphere four at a time, with the arithmetic of
// Intersection::SphereBox so that both give the same answer.
class BoxBatch {
public:
    void Clear() { _lanes.Clear(); }
    void Add(const WorldBox& b) {
        _lanes.Add({b.center.x, b.center.y, b.center.z, b.axis[0].x, b.axis[0].y, b.axis[0].z, b.axis[1].x, b.axis[1].y,
                    b.axis[1].z, b.axis[2].x, b.axis[2].y, b.axis[2].z, b.halfExtents.x, b.halfExtents.y,
                    b.halfExtents.z});
    }
    void RemoveAt(std::size_t i) { _lanes.RemoveAt(i); }
    std::size_t size() const { return _lanes.size(); }

private:
    using Group = LaneGroups<15, batch_detail::kEmptyBox>::Group;

    // The lane mask of a group's boxes that overlap s.
    static auto Test(const WorldSphere& s) {
#if defined(__SSE2__)
        const __m128 x = _mm_set1_ps(s.center.x), y = _mm_set1_ps(s.center.y), z = _mm_set1_ps(s.center.z);
        const __m128 rr = _mm_set1_ps(s.radius * s.radius);
        const __m128 signBit = _mm_set1_ps(-0.0f);
        const __m128 zero = _mm_setzero_ps();
        return [=](const Group& g) {
            using batch_detail::Load;
            __m128 dx = _mm_sub_ps(x, Load(g.f[0]));
            __m128 dy = _mm_sub_ps(y, Load(g.f[1]));
            __m128 dz = _mm_sub_ps(z, Load(g.f[2]));
            __m128 sq = zero;
            for (int i = 0; i < 3; ++i) {
                __m128 dot =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, Load(g.f[3 + 3 * i])), _mm_mul_ps(dy, Load(g.f[4 + 3 * i]))),
                               _mm_mul_ps(dz, Load(g.f[5 + 3 * i])));
                __m128 excess = _mm_sub_ps(_mm_andnot_ps(signBit, dot), Load(g.f[12 + i]));
                excess = _mm_max_ps(excess, zero);  // excess > 0 ? excess : 0
                sq = _mm_add_ps(sq, _mm_mul_ps(excess, excess));
            }
            return static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(sq, rr)));
        };
#else
        return [s](const Group& g) {
            unsigned bits = 0;
            for (unsigned l = 0; l < 4; ++l) {
                float dx = s.center.x - g.f[0][l], dy = s.center.y - g.f[1][l], dz = s.center.z - g.f[2][l];
                float sq = 0;
                for (int i = 0; i < 3; ++i) {
                    float dot = dx * g.f[3 + 3 * i][l] + dy * g.f[4 + 3 * i][l] + dz * g.f[5 + 3 * i][l];
                    float excess = std::fabs(dot) - g.f[12 + i][l];
                    excess = excess > 0 ? excess : 0;
                    sq += excess * excess;
                }
                bits |= unsigned(sq <= s.radius * s.radius) << l;
            }
            return bits;
        };
#endif
    }

public:
    // Calls f(index) for every box in [begin, size()) that overlaps (or touches) s.
    template <class F>
    void ForEachOverlap(const WorldSphere& s, std::size_t begin, F&& f) const {
        _lanes.ForEachHit(begin, Test(s), f);
    }
    // The boxes that overlap (or touch) s, as bits by index: for at most 64 boxes.
    std::uint64_t OverlapMask(const WorldSphere& s) const {
        return _lanes.Mask(Test(s));
    }

private:
    LaneGroups<15, batch_detail::kEmptyBox> _lanes;
};

}  // namespace rg
