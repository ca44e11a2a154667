#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/KeepShapeManager.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/PanelCloser.h"
#include "screens/UIManager.h"
#include "tests/content/ContentGame.h"

namespace rg::test {
namespace {

// The real first level after the tutorial, driven by clicks and the back key.
class PanelCloserTest : public ::testing::Test {
protected:
    ContentGame game;

    void SetUp() override {
        ASSERT_TRUE(game.WaitForLevel(1));
        game.PlayTutorial();
        ASSERT_TRUE(PlayerPrefs::HasKey("_tutorial"));
        ASSERT_NE(FindObjectOfType<PanelCloser>(), nullptr);
    }

    void Escape() {
        Input::FeedKey(KeyCode::Escape, true);
        game.Frames(1);
        Input::FeedKey(KeyCode::Escape, false);
        game.Frames(1);
    }

    // A panel by its object name, among those the back key knows, or the playing screen.
    static GameObject* Panel(const std::string& name) {
        if (name == "GameplayPanel") return UIManager::Instance()->gameplayPanel.get();
        for (const PanelCloser::Entry& e : FindObjectOfType<PanelCloser>()->panels)
            if (e.panel && e.panel->name == name) return e.panel.get();
        return nullptr;
    }
    static bool Shown(const std::string& name) {
        GameObject* g = Panel(name);
        return g && g->activeInHierarchy();
    }
};

TEST_F(PanelCloserTest, OnTheBoardTheBackKeyDoesNothing) {
    Escape();
    EXPECT_TRUE(Shown("GameplayPanel"));
    for (const char* p : {"MapPanel", "AchievementPanel", "OptionsPanel", "UpgradePanel"}) EXPECT_FALSE(Shown(p)) << p;
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(FindObjectOfType<PanelCloser>()->TopPanel(), nullptr);
}

// Each panel opened by its button and closed by the back key ends as its close button leaves it.
struct BackCase {
    const char* openButton;
    const char* panel;
    float settle;  // seconds for the panel's closing animation
};

TEST_F(PanelCloserTest, TheBackKeyClosesEachPanelAsItsCloseButtonDoes) {
    const BackCase cases[] = {
        {"OptionsButton", "OptionsPanel", 0},
        {"MapButton", "MapPanel", 0},
        {"AchievementsButton", "AchievementPanel", 0},
        {"UpgradesButton", "UpgradePanel", 0.7f},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.panel);
        ASSERT_TRUE(game.Press(c.openButton));
        game.Run(0.6f);
        ASSERT_TRUE(Shown(c.panel));
        Escape();
        game.Run(c.settle);
        EXPECT_FALSE(Shown(c.panel));
        EXPECT_TRUE(Shown("GameplayPanel"));
        EXPECT_EQ(Time::timeScale(), 1.0f) << "the options' pause must end with the panel";
        // A second press on the board changes nothing.
        Escape();
        EXPECT_TRUE(Shown("GameplayPanel"));
    }
}

TEST_F(PanelCloserTest, OptionsOverTheMapCloseFirstThenTheMap) {
    ASSERT_TRUE(game.Press("MapButton"));
    game.Frames(2);
    // The options are opened from code: the map hides the options button.
    GameObject* options = Panel("OptionsPanel");
    ASSERT_NE(options, nullptr);
    options->SetActive(true);
    Time::SetTimeScale(0);
    Escape();
    EXPECT_FALSE(Shown("OptionsPanel"));
    EXPECT_TRUE(Shown("MapPanel"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Escape();
    EXPECT_FALSE(Shown("MapPanel"));
    EXPECT_TRUE(Shown("GameplayPanel"));
}

TEST_F(PanelCloserTest, TheKeepShapeOfferIsDeclinedAndTheGameResumes) {
    auto* keep = FindObjectOfType<KeepShapeManager>();
    ASSERT_NE(keep, nullptr);
    keep->OpenKeepShapePanel(2, game.Socket(0), game.Socket(1));
    ASSERT_TRUE(keep->IsPanelOpen());
    ASSERT_EQ(Time::timeScale(), 0.0f);
    Escape();
    EXPECT_FALSE(keep->IsPanelOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(keep->keepShape) << "declining starts a new cooldown";
}

TEST_F(PanelCloserTest, TheOfflinePrizeMustBeCollected) {
    GameObject* offline = Panel("OfflinePanel");
    ASSERT_NE(offline, nullptr);
    // Shown as the offline earnings show it: over the board, the game paused.
    offline->SetActive(true);
    Time::SetTimeScale(0);
    Escape();
    EXPECT_TRUE(Shown("OfflinePanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown("GameplayPanel"));
}

}  // namespace
}  // namespace rg::test
