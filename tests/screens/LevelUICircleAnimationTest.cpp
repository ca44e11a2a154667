/*
 * Steps the scene clock in small frames and samples the focus circle's scale and turn at the ends
 * of its animation stages: one quick pop, then a breathing and swinging that repeats. The other
 * tests check that a time scale of 0 freezes it in place and that destroying the circle ends its
 * tweens.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "screens/LevelUICircleAnimation.h"
#include "tests/platform/scene/SceneFixture.h"

namespace rg::test {
namespace {

class LevelUICircleAnimationTest : public SceneTest {
protected:
    static constexpr float kDt = 0.005f;
    // Runs frames until the game clock has reached t seconds since the circle started.
    static void RunTo(double start, double t) {
        while (Time::time() - start + 1e-9 < t) Engine::Get().Step(kDt);
    }
    // Euler angles come back as 0 to 360, so a turn just below zero reads as nearly 360. Mapping
    // 359.8 to -0.2 lets it be compared with 0.
    static float AngleZ(const Transform* t) {
        float z = t->eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

TEST_F(LevelUICircleAnimationTest, PopsOnceThenBreathesAndSwings) {
    GameObject* circle = GameObject::Create("Circle");
    circle->AddComponent<LevelUICircleAnimation>();
    Transform* t = circle->transform();
    Engine::Get().Step(kDt);
    // The clock is already one step on after the first frame, so the start is put back by kDt.
    const double start = Time::time() - kDt;

    // After the pop ends at 0.6 s the stages last one second each and alternate: 1.6 is the large,
    // turned end and 2.6 the small, straight one. The samples at 10.6 and 11.6 show that later
    // rounds do not drift.
    struct Sample {
        double at;
        float scale;
        float angle;
    };
    // The ends of each stage; a frame of slack either way is flat on these curves.
    for (const Sample s : {Sample{0.1, 1.15f, 0}, Sample{0.6, 1, 0}, Sample{1.6, 1.15f, 45}, Sample{2.6, 1, 0},
                           Sample{3.6, 1.15f, 45}, Sample{10.6, 1, 0}, Sample{11.6, 1.15f, 45}}) {
        RunTo(start, s.at);
        EXPECT_NEAR(t->localScale().x, s.scale, 0.01f) << s.at;
        EXPECT_NEAR(t->localScale().y, s.scale, 0.01f) << s.at;
        EXPECT_NEAR(t->localScale().z, s.scale, 0.01f) << s.at;
        EXPECT_NEAR(AngleZ(t), s.angle, 0.5f) << s.at;
    }
}

TEST_F(LevelUICircleAnimationTest, StandsStillWhileThePauseHolds) {
    GameObject* circle = GameObject::Create("Circle");
    circle->AddComponent<LevelUICircleAnimation>();
    Transform* t = circle->transform();
    for (int i = 0; i < 100; ++i) Engine::Get().Step(0.01f);  // 1 s: in the swing
    const Vector3 scale = t->localScale();
    const float angle = AngleZ(t);
    Time::SetTimeScale(0);
    for (int i = 0; i < 100; ++i) Engine::Get().Step(0.01f);
    // Compared exactly: with the game clock stopped, the tweens must not move the circle at all.
    EXPECT_EQ(t->localScale(), scale);
    EXPECT_EQ(AngleZ(t), angle);
}

TEST_F(LevelUICircleAnimationTest, ACircleDestroyedInItsPopTakesItsTweensAlong) {
    GameObject* circle = GameObject::Create("Circle");
    circle->AddComponent<LevelUICircleAnimation>();
    Engine::Get().Step(0.05f);
    Object::Destroy(circle);
    // Five more seconds of frames would bring up any tween that outlived its circle.
    for (int i = 0; i < 100; ++i) Engine::Get().Step(0.05f);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

}  // namespace
}  // namespace rg::test
