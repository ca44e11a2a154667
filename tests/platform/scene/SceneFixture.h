/*
 * Gives scene tests an empty engine before and after each test, a way to run frames, and a
 * component that journals its lifecycle calls. Recorder writes into a vector owned by the test, so
 * that vector must outlive it.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace rg::test {

// Starts every test from an empty engine.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    // Resetting here destroys the objects while the members of a derived fixture, such as a
    // journal, still exist.
    void TearDown() override { Engine::Get().Reset(); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Engine::Get().Step(dt);
    }
};

// Records its lifecycle calls into a shared journal as "name:Step".
class Recorder : public Component {
    RG_COMPONENT(Recorder)

public:
    std::vector<std::string>* journal = nullptr;
    std::string id;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* step) {
        // A null journal is allowed: calls that come before it is set are dropped.
        if (journal) journal->push_back(id + ":" + step);
    }
};

}  // namespace rg::test
