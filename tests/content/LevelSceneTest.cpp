#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/ContentGame.h"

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

}  // namespace
}  // namespace rg::test
