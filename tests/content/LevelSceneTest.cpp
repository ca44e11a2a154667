#include <gtest/gtest.h>

#include "balls/BallMovement.h"
#include "balls/PipeManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "platform/scene/SceneQuery.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include <cstdio>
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

namespace rg::test {
namespace {
TEST(LevelSceneTest, DISABLED_Explore) {
    ContentGame game;
    ASSERT_TRUE(game.WaitForLevel(1));
    std::printf("time %.2f\n", Time::time());
    game.PlayTutorial();
    std::printf("time %.2f tutorial %d\n", Time::time(), PlayerPrefs::HasKey("_tutorial"));
    GameManager* gm = game.gm();
    for (int s = 0; s < 120; ++s) {
        game.Run(1);
        std::string line;
        for (const auto& b : gm->balls) {
            auto p = b->transform()->position();
            auto* m = b->GetComponent<BallMovement>();
            char buf[128];
            std::snprintf(buf, sizeof buf, " (%.2f,%.2f %s h%d)", p.x, p.y, m->isOutPipe ? "out" : "in", m->ballHealth);
            line += buf;
        }
        std::printf("t=%.1f gold=%.1f balls:%s\n", Time::time(), gm->baseCash, line.c_str());
    }
}
}  // namespace
}  // namespace rg::test
