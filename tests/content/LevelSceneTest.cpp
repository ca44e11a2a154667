#include <gtest/gtest.h>

#include "platform/store/PlayerPrefs.h"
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

}  // namespace
}  // namespace rg::test
