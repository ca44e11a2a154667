/*
 * Tests coroutines that a component starts and the engine resumes. Runner's routines write to its
 * log around their waits, so the length and the last entry of the log tell how far a routine has
 * got. The tests step the engine, mostly by 0.02 s, and check in which frame it moves on. A
 * routine runs up to its first wait inside StartRoutine, and it ends early when its handle is
 * stopped or its owner is deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "tests/platform/scene/SceneFixture.h"

namespace rg::test {
namespace {

// Runs scripted routines and notes the game time of each step.
struct Runner : Component {
    RG_COMPONENT(Runner)
    std::vector<std::string> log;
    bool flag = false;

    Routine Waits() {
        log.push_back("begin");
        co_await WaitSeconds(1.0f);
        log.push_back("after 1s");
        co_await NextFrame();
        log.push_back("next frame");
        // The condition is polled in later frames and reads flag through this, so the Runner must
        // live as long as the routine waits here.
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag");
    }
    Routine Child() {
        log.push_back("child begin");
        co_await WaitSeconds(0.5f);
        log.push_back("child end");
    }
    Routine Parent() {
        // The child's first part runs at once, still inside StartRoutine; the parent goes on only
        // when the child has ended.
        co_await Child();
        log.push_back("parent resumed");
    }
    Routine Forever() {
        // This loop has no end of its own, so it has to be stopped from outside. It waits before
        // it logs, so the first tick comes one frame after the start.
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
};

class RoutineTest : public SceneTest {};

TEST_F(RoutineTest, WaitsInGameTime) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Waits());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    Frames(49, 0.02f);  // 0.98 s
    EXPECT_EQ(r->log.size(), 1u);
    Frames(1, 0.02f);  // 1.00 s
    EXPECT_EQ(r->log.back(), "after 1s");
    Frames(1, 0.02f);
    EXPECT_EQ(r->log.back(), "next frame");
    // Five frames pass without the flag, and the routine stays where it is.
    Frames(5, 0.02f);
    EXPECT_EQ(r->log.back(), "next frame");
    r->flag = true;
    Frames(1, 0.02f);
    EXPECT_EQ(r->log.back(), "flag");
    // A routine that has run to its end is dropped by the engine.
    EXPECT_EQ(Engine::Get().routineCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesSecondsButNotFrames) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Waits());
    Time::SetTimeScale(0);
    // At normal scale 200 frames would be 4 s, far beyond the wait of 1 s.
    Frames(200, 0.02f);
    EXPECT_EQ(r->log.size(), 1u);
    Time::SetTimeScale(1);
    // 50 frames complete the second and the 51st ends the frame wait. The routine then hangs on
    // the flag and logs nothing more, so the count below sees only the ticks of Forever.
    Frames(51, 0.02f);
    EXPECT_EQ(r->log.back(), "next frame");
    r->StartRoutine(r->Forever());
    Time::SetTimeScale(0);
    std::size_t before = r->log.size();
    Frames(3);
    EXPECT_EQ(r->log.size(), before + 3) << "frame waits go on while paused";
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Parent());
    EXPECT_EQ(r->log, (std::vector<std::string>{"child begin"}));
    // 25 frames of 0.02 s make the 0.5 s; the child's end and the parent's next line come in the
    // same frame.
    Frames(25, 0.02f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child begin", "child end", "parent resumed"}));
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndByDestruction) {
    GameObject* g = GameObject::Create("r");
    auto* r = g->AddComponent<Runner>();
    RoutineHandle h = r->StartRoutine(r->Forever());
    Frames(2);
    r->StopRoutine(h);
    Frames(2);
    EXPECT_EQ(r->log.size(), 2u);

    r->StartRoutine(r->Forever());
    // Switching off and on with no frame in between is enough to end the routine.
    g->SetActive(false);
    g->SetActive(true);
    Frames(2);
    EXPECT_EQ(r->log.size(), 2u) << "deactivation stops routines for good";
    // An empty routine has nothing to run, so the returned handle is false.
    EXPECT_FALSE(r->StartRoutine(Routine()));

    r->StartRoutine(r->Forever());
    Object::Destroy(g);
    Frames(3);
    EXPECT_EQ(Engine::Get().routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnerEndsCleanly) {
    struct SelfDestruct : Component {
        RG_COMPONENT(SelfDestruct)
        int steps = 0;
        Routine Run() {
            ++steps;
            co_await NextFrame();
            ++steps;
            DestroyImmediate(gameObject());
            // The component is destroyed by now, so no member may be touched here. The routine
            // suspends once more and is not resumed.
            co_await NextFrame();
            ++steps;  // never reached
        }
    };
    GameObject* g = GameObject::Create("s");
    auto* s = g->AddComponent<SelfDestruct>();
    s->StartRoutine(s->Run());
    Frames(3);
    // The pointer s is dead after the frames, so the test asks the engine and searches by name.
    EXPECT_EQ(Engine::Get().routineCount(), 0u);
    EXPECT_EQ(GameObject::Find("s"), nullptr);
}

}  // namespace
}  // namespace rg::test
