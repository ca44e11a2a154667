/*
 * Opens the level map on a save with two levels unlocked and checks the button, padlock, stars and
 * label of its five rows.
 */
#include <gtest/gtest.h>

#include "content/LevelMapLocks.h"
#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/content/ContentGame.h"

namespace rg::test {
namespace {

TEST(LevelMapLocks, LockedLevelsWearAPadlockAndTheNextOneItsPrice) {
    ContentGame game({}, [] {
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetInt("_unlockedLevel", 2);
    });
    ASSERT_TRUE(game.WaitForLevel(1));
    ASSERT_TRUE(game.Press("MapButton"));
    // Gives the map half a second of game time before its rows are read.
    game.Frames(30);
    auto* locks = FindObjectOfType<LevelMapLocks>();
    ASSERT_NE(locks, nullptr);
    ASSERT_EQ(locks->rows.size(), 5u);
    for (std::size_t i = 0; i < locks->rows.size(); ++i) {
        const auto& row = locks->rows[i];
        // Row i shows level i + 1, so rows 0 and 1 are the two unlocked levels.
        const bool open = i < 2;
        ASSERT_TRUE(row.button && row.lock && row.label) << i;
        EXPECT_EQ(row.button->interactable(), open) << i;
        EXPECT_EQ(row.lock->activeSelf(), !open) << "level " << i + 1;
        for (const auto& star : row.stars) EXPECT_EQ(star->activeSelf(), open) << "level " << i + 1;
        const std::string text = row.label->text();
        // Row 2 is level 3, the next to unlock; levels 4 and 5 are locked too but keep their plain
        // names.
        if (i == 2)
            EXPECT_NE(text.find(" $"), std::string::npos) << "the next level shows its price: " << text;
        else
            EXPECT_EQ(text, "Level " + std::to_string(i + 1));
    }
}

}  // namespace
}  // namespace rg::test
