#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "achievements/Achievement.h"
#include "achievements/AchievementPanel.h"
#include "achievements/AchievementPanelItem.h"
#include "balls/BallMovement.h"
#include "content/GameContent.h"
#include "content/GameDataLoader.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/content/ContentGame.h"
#include "upgrades/IntAdsOpen.h"

namespace rg::test {
namespace {

TEST(LevelSceneTest, FreshInstallOpensLevelOneAndTheTutorialEnds) {
    ContentGame game;
    ASSERT_TRUE(game.errors().empty());
    ASSERT_EQ(game.sceneCount(), 6);
    ASSERT_TRUE(game.WaitForLevel(1));
    ASSERT_NE(game.Socket(41), nullptr);
    game.PlayTutorial();
    EXPECT_TRUE(PlayerPrefs::HasKey("_tutorial"));
    EXPECT_EQ(game.LevelIn(33), 1);
    EXPECT_EQ(game.LevelIn(41), 2);
}

// The upgrade sheet shows the rows of its game variant with no gap where another variant's
// row would stand: its rows and the boost buttons below them are evenly spaced, whatever
// rows are hidden.
TEST(LevelSceneTest, TheUpgradeSheetClosesUpOverTheRowsItsVariantHides) {
    struct Case {
        GameVersion version;
        const char* shownRow;  // the variant's own row, or nullptr
    };
    for (const Case& c : {Case{GameVersion::Version1, nullptr}, Case{GameVersion::Version2, "BallSpeed"},
                          Case{GameVersion::Version3, "TapSpeed"}}) {
        ContentGame game;
        ASSERT_TRUE(game.WaitForLevel(1));
        // The start-up sets the shipped variant; the level is built again under the other one.
        GameManager::gameVersion = c.version;
        SceneManager::LoadScene(1);
        game.Frames(2);
        GameObject* hud = GameObject::Find("HUD");
        ASSERT_NE(hud, nullptr);
        Transform* sheet = hud->transform()->Find("UpgradePanel/Sheet");
        ASSERT_NE(sheet, nullptr);
        std::vector<float> rows;
        float boosts = 0;
        for (const char* name : {"InheritIncome", "Offline", "BallSpeed", "TapSpeed", "X2Income"}) {
            Transform* t = sheet->Find(name);
            ASSERT_NE(t, nullptr) << name;
            const bool own = c.shownRow && std::string(name) == c.shownRow;
            const bool variant = std::string(name) == "BallSpeed" || std::string(name) == "TapSpeed";
            EXPECT_EQ(t->gameObject()->activeSelf(), !variant || own) << name;
            if (!t->gameObject()->activeSelf()) continue;
            const float y = t->gameObject()->GetComponent<RectTransform>()->anchoredPosition().y;
            if (std::string(name) == "X2Income")
                boosts = y;
            else
                rows.push_back(y);
        }
        ASSERT_EQ(rows.size(), c.shownRow ? 3u : 2u);
        for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_FLOAT_EQ(rows[i - 1] - rows[i], 170) << i;
        // The boost buttons follow the last row at the distance they have below the last row
        // of the full sheet.
        EXPECT_FLOAT_EQ(rows.back() - boosts, 190);
    }
}

// The board's entry flap pays a thrown ball once, however slow the ball: between the throw and
// the first socket the ball is paid by the flap and the turn beside it, once each.
TEST(LevelSceneTest, TheEntryFlapPaysEveryThrownBallOnce) {
    std::vector<std::string> errors;
    const GameData data = GameDataLoader::Load(GameContent::DefaultDataDir(), errors);
    ASSERT_TRUE(errors.empty());
    for (int level = 1; level <= data.maxLevel; ++level) {
        const LevelData& l = data.levels.at(static_cast<std::size_t>(level - 1));
        const auto flap = std::find_if(l.flaps.begin(), l.flaps.end(), [](const FlapData& f) { return !f.exit; });
        ASSERT_NE(flap, l.flaps.end());
        // The turn the ball meets next along the row of the flap.
        const TurnData* turn = nullptr;
        for (const TurnData& t : l.turns)
            if (std::abs(t.at.y - flap->at.y) < 0.01f && t.at.x > flap->at.x && (!turn || t.at.x < turn->at.x))
                turn = &t;
        ASSERT_NE(turn, nullptr) << l.file;
        const float firstSocket = l.board.origin.x - l.board.cellSize / 2;
        for (const BallData& template_ : data.balls.balls) {
            SCOPED_TRACE(l.file + ", a ball of " + std::to_string(template_.speed) + " units/s");
            ContentGame game("", [level] {
                PlayerPrefs::SetInt(StoredKeys::tutorial, 1);
                PlayerPrefs::SetInt(StoredKeys::curLevel, level);
                PlayerPrefs::SetInt(StoredKeys::unlockedLevel, level);
            });
            ASSERT_TRUE(game.WaitForLevel(level));
            ASSERT_EQ(game.gm()->balls.size(), 1u);
            GameObject* ball = game.gm()->balls[0].get();
            auto* movement = ball->GetComponent<BallMovement>();
            movement->ballSpeed = template_.speed;
            const double before = game.gm()->baseCash;
            for (int frame = 0; frame < 600 && ball->transform()->position().x < firstSocket; ++frame) game.Frames(1);
            ASSERT_TRUE(movement->isOutPipe);
            ASSERT_GE(ball->transform()->position().x, firstSocket);
            EXPECT_DOUBLE_EQ(game.gm()->baseCash - before, 3 * (flap->value + turn->value));
        }
    }
}

// The interstitial button plays an advertisement and gives nothing, so its label promises
// nothing either: it says it is an advertisement, as the other advertisement buttons do.
TEST(LevelSceneTest, TheInterstitialButtonSaysWhatItDoes) {
    ContentGame game({}, [] {
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetFloat("_gold", 50);
    });
    ASSERT_TRUE(game.WaitForLevel(1));
    const std::vector<IntAdsOpen*> timers = FindObjectsOfType<IntAdsOpen>();
    ASSERT_EQ(timers.size(), 1u);
    GameObject* button = timers.front()->intAdsButton.get();
    ASSERT_NE(button, nullptr);
    for (int i = 0; i < 600 && !button->activeSelf(); ++i) game.Run(0.5f);
    ASSERT_TRUE(button->activeSelf()) << "the button's countdown ran out";
    const Text* label = button->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    std::string words = label->text();
    std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(words.find("ad"), std::string::npos) << label->text();
    for (const char* promise : {"gift", "free", "bonus", "prize", "reward"})
        EXPECT_EQ(words.find(promise), std::string::npos) << label->text();

    const double gold = game.gm()->baseCash;
    const int interstitials = game.ads.stats().interstitialsRequested;
    ASSERT_TRUE(game.Press("InterstitialButton"));
    game.Frames(2);
    EXPECT_EQ(game.ads.stats().interstitialsRequested, interstitials + 1);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_GE(game.gm()->baseCash, gold) << "nothing is taken";
}

// Every achievement row can be reached: the list scrolls under the wheel and the pointer, and
// opening the panel brings the first row that waits for its claim into view.
TEST(LevelSceneTest, TheAchievementListScrollsToItsClaimableRows) {
    ContentGame game({}, [] {
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetString(
            "AchievementSaveData",
            R"({"entries":[{"title":"Discover Level 2","isAchieved":true,"isRewarded":false,"currentCount":1}]})");
    });
    ASSERT_TRUE(game.WaitForLevel(1));
    const std::vector<AchievementPanel*> panels = FindObjectsOfType<AchievementPanel>(true);
    ASSERT_EQ(panels.size(), 1u);
    AchievementPanel* panel = panels.front();
    // The claim button of the row showing that title, when a press can reach it.
    auto reachableClaim = [panel](const std::string& title) -> Button* {
        for (const Ref<AchievementPanelItem>& row : panel->panelItems) {
            if (!row || row->GetAchievement()->Title() != title) continue;
            Button* claim = row->claimButton.get();
            const Vector2 at = claim->GetComponent<RectTransform>()->GetScreenRect().center();
            const bool onScreen = at.x >= 0 && at.y >= 0 && at.x <= static_cast<float>(Screen::width()) &&
                                  at.y <= static_cast<float>(Screen::height());
            const std::vector<RaycastResult> hits = EventSystem::RaycastAll(at);
            const bool reached =
                onScreen && !hits.empty() && hits.front().gameObject->transform()->IsChildOf(claim->transform());
            return reached ? claim : nullptr;
        }
        return nullptr;
    };

    ASSERT_TRUE(game.Press("AchievementsButton"));
    game.Frames(3);
    Button* claim = reachableClaim("Discover Level 2");
    ASSERT_NE(claim, nullptr) << "the waiting row is in view";
    const double gold = game.gm()->baseCash;
    const Vector2 at = claim->GetComponent<RectTransform>()->GetScreenRect().center();
    Input::FeedMouseButton(0, true, at);
    game.Frames(1);
    Input::FeedMouseButton(0, false, at);
    game.Frames(1);
    EXPECT_GT(game.gm()->baseCash, gold) << "claimed through the pointer";

    // The wheel brings back the first rows, and a drag the last ones.
    const Vector2 middle = panel->GetComponent<RectTransform>()->GetScreenRect().center();
    Input::FeedMouseMove(middle);
    for (int i = 0; i < 30; ++i) {
        Input::FeedMouseWheel({0, 1});
        game.Frames(1);
    }
    EXPECT_NE(reachableClaim("Discover Shape 1"), nullptr);
    EXPECT_EQ(reachableClaim("Discover Last Level"), nullptr);
    Input::FeedMouseButton(0, true, middle);
    game.Frames(1);
    for (int i = 1; i <= 30; ++i) {
        Input::FeedMouseMove(middle + Vector2{0, 200.0f * static_cast<float>(i)});
        game.Frames(1);
    }
    Input::FeedMouseButton(0, false, middle + Vector2{0, 6000});
    game.Run(3);
    EXPECT_NE(reachableClaim("Discover Last Level"), nullptr);
    EXPECT_EQ(reachableClaim("Discover Shape 1"), nullptr);
}

}  // namespace
}  // namespace rg::test
