#include <gtest/gtest.h>

#include <limits>

#include "app/window/ParticleField.h"

namespace rg {
namespace {

constexpr float kForever = std::numeric_limits<float>::max();

std::vector<ParticleField::Particle> At(const ParticleField::Params& p, float t, float emitEnd = kForever,
                                        Vector3 origin = {}) {
    std::vector<ParticleField::Particle> out;
    ParticleField::Evaluate(p, t, emitEnd, origin, out);
    return out;
}

ParticleField::Params Burst() {
    ParticleField::Params p;
    p.burstCount = 30;
    p.lifetime = 1;
    p.speed = 2;
    p.shapeRadius = 0.1f;
    return p;
}

TEST(ParticleField, ABurstFliesOutFadesAndDies) {
    ParticleField::Params p = Burst();
    Vector3 origin{1, 2, 3};
    auto early = At(p, 0.1f, kForever, origin), half = At(p, 0.5f, kForever, origin);
    ASSERT_EQ(early.size(), 30u);
    ASSERT_EQ(half.size(), 30u);  // lifetimes vary, but none is shorter than 0.8 s
    EXPECT_TRUE(At(p, 1.01f).empty());
    for (std::size_t i = 0; i < half.size(); ++i) {
        float d = Vector3::Distance(half[i].position, origin);
        EXPECT_GE(d, 0.85f * 2 * 0.5f - 1e-4f);
        EXPECT_LE(d, 0.1f + 1.15f * 2 * 0.5f + 1e-4f);
        EXPECT_LT(half[i].color.a, early[i].color.a);
        EXPECT_LT(half[i].size, early[i].size);
    }
}

TEST(ParticleField, GravityPullsDown) {
    ParticleField::Params p = Burst(), heavy = Burst();
    heavy.gravity = 1;
    auto free = At(p, 0.5f), pulled = At(heavy, 0.5f);
    ASSERT_EQ(free.size(), pulled.size());
    for (std::size_t i = 0; i < free.size(); ++i)
        EXPECT_NEAR(free[i].position.y - pulled[i].position.y, 0.5f * 9.81f * 0.25f, 1e-3f);
}

TEST(ParticleField, EmissionFollowsTheRateUntilItStops) {
    ParticleField::Params p;
    p.burstCount = 0;
    p.emissionRate = 10;
    p.lifetime = 2.5f;
    EXPECT_NEAR(static_cast<double>(At(p, 1.0f).size()), 10, 1);
    // Stopped at 1 s: the last particles leave then and are gone 2.5 s later at the latest.
    EXPECT_NEAR(static_cast<double>(At(p, 2.0f, 1.0f).size()), 10, 1);
    EXPECT_FALSE(At(p, 3.0f, 1.0f).empty());
    EXPECT_TRUE(At(p, 3.6f, 1.0f).empty());
}

TEST(ParticleField, ALoopBurstsEveryCycle) {
    ParticleField::Params p = Burst();
    p.loop = true;
    p.duration = 1;
    p.lifetime = 0.5f;
    p.burstCount = 5;
    EXPECT_EQ(At(p, 2.1f).size(), 5u);       // the third cycle's burst
    EXPECT_TRUE(At(p, 2.6f).empty());        // between bursts
    EXPECT_TRUE(At(p, 3.1f, 2.5f).empty());  // stopped before the fourth
}

TEST(ParticleField, ReplaysTheSameAndANewPlayLooksDifferent) {
    ParticleField::Params p = Burst();
    auto a = At(p, 0.3f), b = At(p, 0.3f);
    p.playCount = 1;
    auto c = At(p, 0.3f);
    ASSERT_EQ(a.size(), c.size());
    int moved = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        moved += a[i].position != c[i].position;
    }
    EXPECT_GT(moved, 25);
}

TEST(ParticleField, HugeOrBrokenEffectsStayBounded) {
    ParticleField::Params p = Burst();
    p.burstCount = 1000000;
    p.emissionRate = 1e6f;
    EXPECT_LE(At(p, 0.5f).size(), static_cast<std::size_t>(ParticleField::kMaxParticles));
    p.lifetime = 0;
    EXPECT_TRUE(At(p, 0.5f).empty());
    p = Burst();
    EXPECT_TRUE(At(p, std::numeric_limits<float>::quiet_NaN()).empty());
    EXPECT_TRUE(At(p, -1).empty());
}

}  // namespace
}  // namespace rg
