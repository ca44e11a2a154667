/*
 * Checks the start-up scene, the loading screen and the progress bar by stepping the engine in
 * fixed frames and looking at what is shown or loaded. The start-up tests use the game fixture,
 * where scene 0 stores a valid level, waits 3 seconds and opens scene 1, whose manager goes on to
 * the stored level. The loading tests bring their own three scenes, with a manager scene that
 * stays while the title is swapped for the level. At 0.25 seconds a frame, the frame counts are
 * the timing being tested, so changing the step means recounting them.
 */
#include <gtest/gtest.h>

#include "core/LoadSDK.h"
#include "core/LoadingScreenSystem.h"
#include "core/ProgressBar.h"
#include "platform/core/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/core/GameFixture.h"

namespace rg::test {
namespace {

using StartUpTest = GameTest;

TEST_F(StartUpTest, FreshInstallStoresLevelOneAndOpensSceneOneAfterThreeSeconds) {
    SceneManager::LoadScene(0);
    Frames(1);  // the start-up scene is built
    Frames(1);  // its start step
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 1);
    Frames(11);  // 2.75 s of the wait
    EXPECT_EQ(sceneIndex(), 0);
    Frames(1);  // 3 s: scene 1 replaces the start-up scene
    EXPECT_EQ(sceneIndex(), 1);
}

TEST_F(StartUpTest, StoredZeroIsRepaired) {
    PlayerPrefs::SetInt("_curLevel", 0);
    SceneManager::LoadScene(0);
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 1);
}

// The 14 frames are one to build, one to start and twelve for the 3 second wait. Scene 1 is thus
// seen for a single step before its manager moves on.
TEST_F(StartUpTest, StoredLevelOpensThroughSceneOne) {
    PlayerPrefs::SetInt("_curLevel", 4);
    SceneManager::LoadScene(0);
    Frames(14);
    EXPECT_EQ(sceneIndex(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 4);
    Frames(1);  // scene 1's manager hands over
    EXPECT_EQ(sceneIndex(), 4);
    Frames(1);
    EXPECT_EQ(GameManager::Instance()->curLevel, 4);
}

// The pointers are filled by BuildManager, so they are null until scene 0 has been loaded and a
// frame has run.
class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenSystem* system = nullptr;
    GameObject* screen = nullptr;
    ProgressBar* bar = nullptr;
    Text* progress = nullptr;
    Text* tip = nullptr;
    CanvasGroup* group = nullptr;

    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        // A fixed seed makes random picks the same on every run.
        Random::InitState(7);
        SceneManager::SetBuildList({{"Manager", [this] { BuildManager(); }},
                                    {"Title", [] { GameObject::Create("Title"); }},
                                    {"Level1", [] { GameObject::Create("Level1"); }}});
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        // Tests set other frame counts for loading, and the setting is static, so it is put back
        // here for the tests that follow.
        SceneManager::SetAsyncFrames(4);
    }
    void BuildManager() {
        GameObject* root = GameObject::Create("Loading");
        system = root->AddComponent<LoadingScreenSystem>();
        screen = GameObject::Create("Screen");
        // Hidden from the start, so that a test can see LoadGame turn it on.
        screen->SetActive(false);
        system->loadingScreen = screen;
        bar = GameObject::Create("Bar")->AddComponent<ProgressBar>();
        system->bar = bar;
        progress = GameObject::Create("Progress")->AddComponent<Text>();
        system->progressText = progress;
        tip = GameObject::Create("Tip")->AddComponent<Text>();
        system->tipsText = tip;
        group = GameObject::Create("TipGroup")->AddComponent<CanvasGroup>();
        system->alphaCanvas = group;
        system->tips = {"Merge two equal shapes", "Balls pay on every pin"};
        system->backgrounds = {"bg0", "bg1", "bg2"};
        system->backgroundImage = GameObject::Create("Background")->AddComponent<Image>();
    }
    static void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) Engine::Get().Step(dt);
    }
};

// The shown value is the mean of two operations. The unload is finished at once, which gives (1 +
// 0) / 2 = 50%; with the load at 0.5 it is (1 + 0.5) / 2 = 75%. The text follows the operations
// one frame late, and the screen goes away on the tenth frame after LoadGame.
TEST_F(LoadingScreenTest, ProgressAveragesTheOperations) {
    SceneManager::SetAsyncFrames(9);
    SceneManager::LoadScene(0);
    Frames(1);           // the manager scene is built; the title screen starts loading
    system->LoadGame();  // unloading the title screen is done at once: it is not loaded yet
    EXPECT_TRUE(screen->activeSelf());
    ASSERT_EQ(system->scenesLoading.size(), 2u);
    EXPECT_TRUE(system->scenesLoading[0]->isDone());
    EXPECT_EQ(progress->text(), "Loading Environments 50%");
    Frames(5);
    EXPECT_FLOAT_EQ(system->scenesLoading[1]->progress(), 0.5f);
    Frames(1);  // the next frame shows it
    EXPECT_EQ(progress->text(), "Loading Environments 75%");
    EXPECT_EQ(bar->current, 75);
    Frames(3);
    EXPECT_TRUE(screen->activeSelf());
    Frames(1);
    EXPECT_FALSE(screen->activeSelf()) << "hidden once every operation is done";
    EXPECT_NE(SceneManager::GetSceneByBuildIndex(2), nullptr);
    const std::string sprite = system->backgroundImage->sprite;
    EXPECT_TRUE(sprite == "bg0" || sprite == "bg1" || sprite == "bg2") << sprite;
}

// One frame with the key down is enough to show the screen. Six more frames unload the title, load
// the level and hide the screen again.
TEST_F(LoadingScreenTest, SpaceKeyStartsTheSwitch) {
    SceneManager::LoadScene(0);
    Frames(6);  // the title screen is loaded
    ASSERT_NE(SceneManager::GetSceneByBuildIndex(1), nullptr);
    Input::FeedKey(KeyCode::Space, true);
    Frames(1);
    EXPECT_TRUE(screen->activeSelf());
    Frames(6);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), nullptr);
    EXPECT_NE(SceneManager::GetSceneByBuildIndex(2), nullptr);
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(LoadingScreenTest, TipsChangeEveryThreeAndAHalfSeconds) {
    // Loading has to outlast the 62 frames of this test, or the screen would close and the tips
    // would stop.
    SceneManager::SetAsyncFrames(100);
    SceneManager::LoadScene(0);
    Frames(1);
    system->LoadGame();
    // LoadGame sets the first tip at once, so it is recorded before any frame runs and the list is
    // never empty when back() is called.
    std::vector<std::string> shown{tip->text()};
    std::vector<int> changedAt;
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        if (tip->text() != shown.back()) {
            shown.push_back(tip->text());
            changedAt.push_back(frame);
        }
        // A tip lasts 14 frames, and frame 13 is the last one before the first change.
        if (frame == 13) {
            EXPECT_LT(group->alpha(), 0.01f) << "faded out just before the change";
        }
    }
    EXPECT_EQ(changedAt, (std::vector<int>{14, 28, 42, 56}));  // every 3.5 s
    ASSERT_GE(shown.size(), 3u);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]) << "two tips in turn";
    // Frame 62 is 1.5 seconds after the change at frame 56, by which time the fade-in is complete.
    Frames(2);
    EXPECT_EQ(group->alpha(), 1) << "faded back in";
}

// The fill is (current - minimum) / (maximum - minimum): 40 between 20 and 60 gives 20 / 40 = 0.5.
// A range of zero width gives 0 and a log line in place of a division by zero. There is no fixture
// here, so the test resets the engine itself at both ends.
TEST(ProgressBarTest, FillsTheMaskByTheRange) {
    Engine::Get().Reset();
    GameObject* g = GameObject::Create("Bar");
    auto* bar = g->AddComponent<ProgressBar>();
    bar->mask = GameObject::Create("Mask")->AddComponent<Image>();
    bar->fill = GameObject::Create("Fill")->AddComponent<Image>();
    bar->color = Color{0.2f, 0.4f, 0.6f, 1};
    bar->current = 40;
    Engine::Get().Step(0.1f);
    EXPECT_FLOAT_EQ(bar->mask->fillAmount(), 0.4f);
    EXPECT_EQ(bar->fill->color(), bar->color);
    bar->minimum = 20;
    bar->maximum = 60;
    Engine::Get().Step(0.1f);
    EXPECT_FLOAT_EQ(bar->mask->fillAmount(), 0.5f);

    Log::Capture log;
    // Two steps are run with the same empty range, so a line logged on every frame would be
    // counted twice.
    bar->maximum = 20;
    Engine::Get().Step(0.1f);
    Engine::Get().Step(0.1f);
    EXPECT_EQ(bar->mask->fillAmount(), 0);
    EXPECT_EQ(log.Count("minimum and maximum are both 20"), 1) << "said once, not every frame";
    Engine::Get().Reset();
}

}  // namespace
}  // namespace rg::test
