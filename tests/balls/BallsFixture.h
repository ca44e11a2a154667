#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "balls/AddBall.h"
#include "balls/BallMovement.h"
#include "balls/PipeManager.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/BallsScene.h"
#include "tests/support/ExpectNear.h"

namespace rg::test {

// A level hub on an empty engine and a fresh store, under Version1, with no advertisement
// service installed (every request answers at once, rewards earned).
class BallsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        PlayerPrefs::SetStore(&store);
        ResetProcess();
        gm = BallsScene::Hub();
    }
    void TearDown() override {
        ResetProcess();
        PlayerPrefs::SetStore(nullptr);
    }

    // An empty engine and store, a new process under Version1.
    static void ResetProcess() {
        Engine::Get().Reset();
        Input::Reset();
        PlayerPrefs::DeleteAll();
        GameManager::ResetProcessState();
        GameManager::OnCashErned.Clear();
        AddBall::OnBallSpawn.Clear();
        Time::SetTimeScale(1);
        Ads::Set(nullptr);
    }

    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Engine::Get().Step(dt);
    }
    // Runs frames until `seconds` more of game time have passed.
    static void Run(double seconds, float dt = kFrame) {
        const double end = Time::time() + seconds - 1e-6;
        while (Time::time() < end) Engine::Get().Step(dt);
    }
    // Runs frames until the condition holds or `limit` seconds have passed; returns whether it held.
    template <class F>
    static bool RunUntil(F condition, double limit = 10, float dt = kFrame) {
        const double end = Time::time() + limit;
        while (!condition()) {
            if (Time::time() > end) return false;
            Engine::Get().Step(dt);
        }
        return true;
    }

    static void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) { test::ExpectNear(a, b, tolerance); }

    MemoryStore store;
    GameManager* gm = nullptr;
};

}  // namespace rg::test
