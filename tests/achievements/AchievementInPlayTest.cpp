/*
 * Runs one session through a real board and the achievement scene together: purchases and a drag
 * reach the records by way of the game's own events, and a claim click pays into the same gold
 * balance.
 */
#include <gtest/gtest.h>

#include "board/ObjectSpawn.h"
#include "tests/achievements/AchievementsFixture.h"
#include "tests/support/BoardScene.h"

namespace rg::test {
namespace {

// The achievements beside a real board: buying and merging shapes as a player does.
TEST(AchievementInPlayTest, BuyingAndMergingShapesCountTheShapeAchievements) {
    BoardScene::Options o;
    o.gold = 30;
    BoardScene board(o);
    board.Start();
    Engine::Get().BeginBatch();
    AchievementScene scene = AchievementScene::Build();
    Engine::Get().EndBatch();
    board.Frames(1);

    board.spawn->SpawnClick();
    board.spawn->SpawnClick();
    board.Run(0.25f);  // the bought shapes grow into place
    AchievementManager* manager = scene.manager;
    EXPECT_TRUE(manager->allAchievements[0]->IsAchieved());
    // Two shapes were bought, but the record was complete after the first and ignores the second.
    EXPECT_EQ(manager->allAchievements[0]->CurrentCount(), 1);
    EXPECT_TRUE(scene.markers[0]->menuInfo->activeSelf());

    ASSERT_EQ(board.LevelIn(0), 1);
    ASSERT_EQ(board.LevelIn(1), 1);
    // Dropping one level 1 shape on the other gives level 2, which is what achieves the second
    // title.
    board.DragShape(board.ShapeIn(0), board.ScreenOf(board.ShapeIn(1)));
    ASSERT_EQ(board.LevelIn(1), 2);
    EXPECT_EQ(AchievedIn(PlayerPrefs::GetString("AchievementSaveData")),
              (std::vector<std::string>{"Discover Shape 1", "Discover Shape 2"}));

    // The purchases have already changed the balance, so only the difference made by the claim is
    // compared.
    const double before = board.gm->baseCash;
    RowsInOrder(scene.container)[1]->claimButton->Click();
    EXPECT_DOUBLE_EQ(board.gm->baseCash - before, 600) << "200 through UpdateGold's times three";
}

}  // namespace
}  // namespace rg::test
