/*
 * Checks when scene loads take effect across frames and how a component singleton is looked up
 * around them. The fixture registers three scenes as builder lambdas, so a build index is a
 * position in that list, and the tests request loads through SceneManager and then run Frames,
 * since a requested load shows only once a frame has ended. Scene 1 alone builds a Hub with mark
 * 1, which tells it from a Hub made in any other way, whose mark stays 0.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/Time.h"
#include "tests/platform/scene/SceneFixture.h"

namespace rg::test {
namespace {

struct Hub : Singleton<Hub> {
    RG_COMPONENT(Hub)
    int mark = 0;
};

// Survives scene loads: static state.
int g_builds = 0;

class SceneLoadingTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The counter is a global, so without this reset the builds of one test would be counted
        // in the next.
        g_builds = 0;
        SceneManager::SetBuildList({
            {"zero", [] { GameObject::Create("in zero"); }},
            {"one",
             [] {
                 ++g_builds;
                 GameObject::Create("hub")->AddComponent<Hub>()->mark = 1;
             }},
            {"two", [] { GameObject::Create("in two"); }},
        });
    }
};

TEST_F(SceneLoadingTest, SingleLoadReplacesTheSceneAtTheEndOfTheFrame) {
    SceneManager::LoadScene(0);
    Frames(1);
    ASSERT_NE(GameObject::Find("in zero"), nullptr);
    // The Ref is taken while the object lives and turns false once it is destroyed, so the checks
    // around the next frame pin down the moment of replacement.
    Ref<GameObject> old(GameObject::Find("in zero"));
    SceneManager::LoadScene(1);
    EXPECT_TRUE(old) << "nothing changes before the end of the frame";
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_EQ(Hub::Instance()->mark, 1);
    Log::Capture log;
    SceneManager::LoadScene(7);
    Frames(1);
    EXPECT_EQ(log.Count("not in the build list"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1) << "a missing scene is never loaded";
}

TEST_F(SceneLoadingTest, ASingleLoadStartsTheNewSceneRunningAndAnAdditiveOneLeavesThePause) {
    SceneManager::LoadScene(1);
    Frames(1);
    Time::SetTimeScale(0);  // a panel of scene 1 pauses the game
    SceneManager::SetAsyncFrames(1);
    SceneManager::LoadSceneAsyncAdditive(2);
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 0);
    SceneManager::LoadScene(0);
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SceneLoadingTest, AdditiveLoadAndUnloadReportProgress) {
    SceneManager::LoadScene(1);
    Frames(1);
    SceneManager::SetAsyncFrames(4);
    auto load = SceneManager::LoadSceneAsyncAdditive(2);
    // The unload is requested before any frame runs and the loop below watches only the load, so
    // the unload has to be done by the time the load is.
    auto unload = SceneManager::UnloadSceneAsync(1);
    std::vector<float> progress;
    while (!load->isDone()) {
        progress.push_back(load->progress());
        Frames(1);
    }
    EXPECT_EQ(progress.front(), 0.0f);
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_GE(progress.size(), 3u);
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_TRUE(unload->isDone());
    EXPECT_NE(GameObject::Find("in two"), nullptr);
    EXPECT_EQ(GameObject::Find("hub"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), nullptr);
}

TEST_F(SceneLoadingTest, SingletonFindsFirstLogsDuplicatesAndCreatesHiddenOne) {
    Log::Capture log;
    Hub* made = Hub::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->hideFlags, 61);
    // The Hub made by the lookup has to be gone at once, or the search further down could find it
    // instead of the one on "a".
    Object::DestroyImmediate(made->gameObject());

    Hub* first = GameObject::Create("a")->AddComponent<Hub>();
    GameObject::Create("b")->AddComponent<Hub>();
    EXPECT_EQ(Hub::Instance(), first);
    EXPECT_EQ(log.Count("There is more than one Hub in the scene."), 1);
    EXPECT_EQ(Hub::Instance(), first);
    EXPECT_EQ(log.Count("There is more than one Hub in the scene."), 1) << "only the lookup that searches logs";

    // After a scene load the destroyed instance counts as absent.
    SceneManager::LoadScene(1);
    Frames(1);
    // The Hubs on "a" and "b" have mark 0, so mark 1 proves that this one came from the builder of
    // scene 1.
    EXPECT_EQ(Hub::Instance()->mark, 1);
    EXPECT_EQ(g_builds, 1);
}

}  // namespace
}  // namespace rg::test
