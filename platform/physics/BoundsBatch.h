#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/WorldShape.h"

#if defined(__AVX__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rg {

namespace batch_detail {
#if defined(__AVX__)
inline constexpr std::size_t kLanes = 8;
#else
inline constexpr std::size_t kLanes = 4;
#endif
}  // namespace batch_detail

// Items of N floats in groups of kLanes stored field by field, so that one query meets a
// group of items at a time. Unused lanes hold the values of Empty, chosen to meet nothing.
template <std::size_t N, const float (&Empty)[N]>
class LaneGroups {
public:
    static constexpr std::size_t kLanes = batch_detail::kLanes;
    struct Group {
        float f[N][kLanes];
    };

    void Clear() {
        _groups.clear();
        _count = 0;
    }
    void Add(const float (&v)[N]) {
        std::size_t lane = _count % kLanes;
        if (lane == 0) _groups.push_back(kEmptyGroup);
        Group& g = _groups.back();
        for (std::size_t k = 0; k < N; ++k) g.f[k][lane] = v[k];
        ++_count;
    }
    // Moves the last item into place i (the order callers keep beside this one).
    void RemoveAt(std::size_t i) {
        std::size_t last = _count - 1;
        Group& to = _groups[i / kLanes];
        Group& from = _groups[last / kLanes];
        for (std::size_t k = 0; k < N; ++k) {
            to.f[k][i % kLanes] = from.f[k][last % kLanes];
            from.f[k][last % kLanes] = Empty[k];
        }
        if (last % kLanes == 0) _groups.pop_back();
        _count = last;
    }
    std::size_t size() const { return _count; }
    const std::vector<Group>& groups() const { return _groups; }

    // The lane masks that test(group) gives for all groups side by side: for at most 64 items.
    template <class Test>
    std::uint64_t Mask(Test&& test) const {
        std::uint64_t bits = 0;
        for (std::size_t gi = 0; gi < _groups.size(); ++gi) bits |= std::uint64_t(test(_groups[gi])) << (kLanes * gi);
        return bits;
    }

    // Calls f(index) for each set bit of the lane masks that test(group) gives for the
    // groups holding items [begin, size()).
    template <class Test, class F>
    void ForEachHit(std::size_t begin, Test&& test, F&& f) const {
        if (begin >= _count) return;
        std::size_t first = begin / kLanes;
        unsigned skip = (1u << (begin % kLanes)) - 1;  // lanes before `begin` in the first group
        for (std::size_t gi = first; gi < _groups.size(); ++gi) {
            unsigned bits = test(_groups[gi]);
            if (gi == first) bits &= ~skip;
            while (bits) {
                unsigned lane = static_cast<unsigned>(__builtin_ctz(bits));
                bits &= bits - 1;
                f(gi * kLanes + lane);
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
// The lane operations of the batches' tests, one group wide: the same arithmetic in both
// widths, so that every width gives the answers of the scalar tests.
// One line each, as a table.
// clang-format off
#if defined(__AVX__)
using Lanes = __m256;
inline Lanes Load(const float (&v)[kLanes]) { return _mm256_loadu_ps(v); }
inline Lanes Splat(float v) { return _mm256_set1_ps(v); }
inline Lanes Zero() { return _mm256_setzero_ps(); }
inline Lanes Plus(Lanes a, Lanes b) { return _mm256_add_ps(a, b); }
inline Lanes Minus(Lanes a, Lanes b) { return _mm256_sub_ps(a, b); }
inline Lanes Times(Lanes a, Lanes b) { return _mm256_mul_ps(a, b); }
inline Lanes And(Lanes a, Lanes b) { return _mm256_and_ps(a, b); }
inline Lanes Abs(Lanes a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
// b where a is NaN, as maxps does; the tests' a never is.
inline Lanes Max(Lanes a, Lanes b) { return _mm256_max_ps(a, b); }
inline Lanes LessEqual(Lanes a, Lanes b) { return _mm256_cmp_ps(a, b, _CMP_LE_OS); }
inline unsigned Bits(Lanes m) { return static_cast<unsigned>(_mm256_movemask_ps(m)); }
#elif defined(__SSE2__)
using Lanes = __m128;
inline Lanes Load(const float (&v)[kLanes]) { return _mm_loadu_ps(v); }
inline Lanes Splat(float v) { return _mm_set1_ps(v); }
inline Lanes Zero() { return _mm_setzero_ps(); }
inline Lanes Plus(Lanes a, Lanes b) { return _mm_add_ps(a, b); }
inline Lanes Minus(Lanes a, Lanes b) { return _mm_sub_ps(a, b); }
inline Lanes Times(Lanes a, Lanes b) { return _mm_mul_ps(a, b); }
inline Lanes And(Lanes a, Lanes b) { return _mm_and_ps(a, b); }
inline Lanes Abs(Lanes a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
inline Lanes Max(Lanes a, Lanes b) { return _mm_max_ps(a, b); }
inline Lanes LessEqual(Lanes a, Lanes b) { return _mm_cmple_ps(a, b); }
inline unsigned Bits(Lanes m) { return static_cast<unsigned>(_mm_movemask_ps(m)); }
#endif
// clang-format on
}  // namespace batch_detail

// Axis-aligned boxes, tested for overlap with one box a group at a time. A grid cell keeps its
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
        using namespace batch_detail;
        const Lanes aMinX = Splat(a.min.x), aMinY = Splat(a.min.y), aMinZ = Splat(a.min.z);
        const Lanes aMaxX = Splat(a.max.x), aMaxY = Splat(a.max.y), aMaxZ = Splat(a.max.z);
        auto test = [&](const Group& g) {
            Lanes m = And(LessEqual(aMinX, Load(g.f[3])), LessEqual(Load(g.f[0]), aMaxX));
            m = And(m, And(LessEqual(aMinY, Load(g.f[4])), LessEqual(Load(g.f[1]), aMaxY)));
            m = And(m, And(LessEqual(aMinZ, Load(g.f[5])), LessEqual(Load(g.f[2]), aMaxZ)));
            return Bits(m);
        };
#else
        auto test = [&](const Group& g) {
            unsigned bits = 0;
            for (unsigned l = 0; l < batch_detail::kLanes; ++l)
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

// Spheres, tested exactly against one sphere a group at a time, with the arithmetic of
// Intersection::SphereSphere so that both give the same answer.
class SphereBatch {
public:
    void Clear() { _lanes.Clear(); }
    void Add(const WorldSphere& s) { _lanes.Add({s.center.x, s.center.y, s.center.z, s.radius}); }
    void RemoveAt(std::size_t i) { _lanes.RemoveAt(i); }
    std::size_t size() const { return _lanes.size(); }

private:
    using Group = LaneGroups<4, batch_detail::kEmptySphere>::Group;

    // The lane mask of a group's spheres that overlap s.
    static auto Test(const WorldSphere& s) {
#if defined(__SSE2__)
        using namespace batch_detail;
        const Lanes x = Splat(s.center.x), y = Splat(s.center.y), z = Splat(s.center.z);
        const Lanes r = Splat(s.radius);
        return [=](const Group& g) {
            Lanes dx = Minus(x, Load(g.f[0]));
            Lanes dy = Minus(y, Load(g.f[1]));
            Lanes dz = Minus(z, Load(g.f[2]));
            Lanes sq = Plus(Plus(Times(dx, dx), Times(dy, dy)), Times(dz, dz));
            Lanes sum = Plus(r, Load(g.f[3]));
            return Bits(LessEqual(sq, Times(sum, sum)));
        };
#else
        return [s](const Group& g) {
            unsigned bits = 0;
            for (unsigned l = 0; l < batch_detail::kLanes; ++l) {
                float dx = s.center.x - g.f[0][l], dy = s.center.y - g.f[1][l], dz = s.center.z - g.f[2][l];
                float sum = s.radius + g.f[3][l];
                bits |= unsigned(dx * dx + dy * dy + dz * dz <= sum * sum) << l;
            }
            return bits;
        };
#endif
    }

public:
    // Calls f(index) for every sphere in [begin, size()) that overlaps (or touches) s.
    template <class F>
    void ForEachOverlap(const WorldSphere& s, std::size_t begin, F&& f) const {
        _lanes.ForEachHit(begin, Test(s), f);
    }
    // The overlaps among the batch's own spheres, for at most 64 of them: rows[i] holds the
    // bits of the spheres k > i that overlap (or touch) sphere i.
    void OverlapRows(std::uint64_t* rows) const {
        const auto& groups = _lanes.groups();
        constexpr std::size_t kLanes = batch_detail::kLanes;
        for (std::size_t i = 0; i < _lanes.size(); ++i) {
            const Group& own = groups[i / kLanes];
            const std::size_t l = i % kLanes;
            const auto test = Test({{own.f[0][l], own.f[1][l], own.f[2][l]}, own.f[3][l]});
            std::uint64_t row = 0;
            for (std::size_t g = i / kLanes; g < groups.size(); ++g)
                row |= std::uint64_t(test(groups[g])) << (g * kLanes);
            rows[i] = row & ~((std::uint64_t(2) << i) - 1);
        }
    }

private:
    LaneGroups<4, batch_detail::kEmptySphere> _lanes;
};

// Oriented boxes, tested exactly against one sphere a group at a time, with the arithmetic of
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
        using namespace batch_detail;
        const Lanes x = Splat(s.center.x), y = Splat(s.center.y), z = Splat(s.center.z);
        const Lanes rr = Splat(s.radius * s.radius);
        return [=](const Group& g) {
            Lanes dx = Minus(x, Load(g.f[0]));
            Lanes dy = Minus(y, Load(g.f[1]));
            Lanes dz = Minus(z, Load(g.f[2]));
            Lanes sq = Zero();
            for (int i = 0; i < 3; ++i) {
                Lanes dot = Plus(Plus(Times(dx, Load(g.f[3 + 3 * i])), Times(dy, Load(g.f[4 + 3 * i]))),
                                 Times(dz, Load(g.f[5 + 3 * i])));
                Lanes excess = Max(Minus(Abs(dot), Load(g.f[12 + i])), Zero());  // excess > 0 ? excess : 0
                sq = Plus(sq, Times(excess, excess));
            }
            return Bits(LessEqual(sq, rr));
        };
#else
        return [s](const Group& g) {
            unsigned bits = 0;
            for (unsigned l = 0; l < batch_detail::kLanes; ++l) {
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
