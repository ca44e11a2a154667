/*
 * Checks the hooks that run when the program quits, goes to the background or resumes. They live
 * in process-wide state, so the fixture resets it around each test, and the hooks write their
 * names into one list whose order is then compared. A quit uses up its hooks, while background and
 * resume runs leave them in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace rg {
namespace {

// An empty component, needed merely as an owner whose destruction can be observed by the hooks.
class Marker : public Component {
    RG_COMPONENT(Marker)
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Application::Reset();
    }
    void TearDown() override {
        // The hooks capture the fixture, so they are dropped before it goes away.
        Application::Reset();
        Engine::Get().Reset();
    }
    std::vector<std::string> ran;
};

TEST_F(ApplicationTest, HooksRunOnceInOrderAndRemovedOnesDoNot) {
    Application::AddQuitHook([this] { ran.push_back("a"); });
    auto b = Application::AddQuitHook([this] { ran.push_back("b"); });
    Application::AddQuitHook([this] { ran.push_back("c"); });
    Application::RemoveHook(b);
    EXPECT_FALSE(Application::isQuitting());
    Application::RunQuitHooks();
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
    // The first run has used up the hooks, so a second one adds nothing to the list.
    Application::RunQuitHooks();
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(ApplicationTest, AHookMayRemoveAndAddHooksWhileTheyRun) {
    // Declared ahead of the first hook, which captures it by reference; the real id is filled in
    // below, before the hooks run.
    Application::HookId second = 0;
    Application::AddQuitHook([&] {
        ran.push_back("first");
        // Takes out a hook that is still waiting in the current run; it must be skipped even
        // though the run has already begun.
        Application::RemoveHook(second);
        Application::AddQuitHook([this] { ran.push_back("late"); });
    });
    second = Application::AddQuitHook([this] { ran.push_back("second"); });
    Application::RunQuitHooks();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    Application::RunQuitHooks();  // the hook added meanwhile waits for the next call
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "late"}));
}

TEST_F(ApplicationTest, AnOwnedHookIsSkippedOnceItsOwnerIsDestroyed) {
    Marker* kept = GameObject::Create("kept")->AddComponent<Marker>();
    GameObject* gone = GameObject::Create("gone");
    Marker* goneMarker = gone->AddComponent<Marker>();
    Application::AddQuitHook(kept, [this] { ran.push_back("kept"); });
    Application::AddQuitHook(goneMarker, [this] { ran.push_back("gone"); });
    // Destroyed at once, so the owner is already gone when the hooks run below.
    Object::DestroyImmediate(gone);
    Application::RunQuitHooks();
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST_F(ApplicationTest, GoingToTheBackgroundRunsTheHooksAndKeepsThemForTheQuit) {
    Application::AddQuitHook([this] { ran.push_back("a"); });
    auto b = Application::AddQuitHook([this] { ran.push_back("b"); });
    Application::RunBackgroundHooks();
    Application::RunBackgroundHooks();
    EXPECT_FALSE(Application::isQuitting());
    Application::RemoveHook(b);
    Application::RunQuitHooks();
    // Two trips to the background give a, b, a, b; b is then removed, and the quit adds the last
    // a.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
}

TEST_F(ApplicationTest, ResumeHooksRunAtEachResumeAndNeverAtAQuit) {
    Marker* kept = GameObject::Create("kept")->AddComponent<Marker>();
    GameObject* gone = GameObject::Create("gone");
    Application::AddQuitHook([this] { ran.push_back("quit"); });
    Application::AddResumeHook(kept, [this] { ran.push_back("resume"); });
    Application::AddResumeHook(gone->AddComponent<Marker>(), [this] { ran.push_back("gone"); });
    // Resume hooks share the id type of the quit hooks and are removed through the same call.
    const auto removed = Application::AddResumeHook(kept, [this] { ran.push_back("removed"); });
    Application::RemoveHook(removed);
    Object::DestroyImmediate(gone);
    Application::RunBackgroundHooks();
    Application::RunResumeHooks();
    Application::RunResumeHooks();
    Application::RunQuitHooks();
    Application::RunResumeHooks();  // after a quit, a resume hook is still there
    // The background run gives the first "quit", the two resumes follow, the real quit gives the
    // second, and the last resume closes the list. The hooks that were removed or lost their owner
    // leave no trace.
    EXPECT_EQ(ran, (std::vector<std::string>{"quit", "resume", "resume", "quit", "resume"}));
}

TEST_F(ApplicationTest, QuitRequestIsAFlagUntilReset) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::Reset();
    EXPECT_FALSE(Application::quitRequested());
}

}  // namespace
}  // namespace rg
