#pragma once

#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "tests/support/ExpectNear.h"

namespace rg::tweentest {

// Frames of 1/8 s: exact in binary, so instants like 0.25 s land on frame boundaries.
constexpr float kFrame = 0.125f;

// A clean engine (and so no tweens) for every test.
class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }

    static void Run(float seconds, float frame = kFrame) {
        for (int i = 0, n = static_cast<int>(seconds / frame + 0.5f); i < n; ++i) Engine::Get().Step(frame);
    }
    static Transform* Make(const char* name = "t", Vector3 at = {}) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetPosition(at);
        return t;
    }
};

using test::ExpectNear;

// Degrees between two rotations.
inline float AngleBetween(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b);
}

}  // namespace rg::tweentest
