#include <gtest/gtest.h>

#include "app/window/LevelTransition.h"

namespace rg::test {
namespace {

TEST(LevelTransition, PlaysWhenALevelFollowsAnotherWithTheNewLevelsName) {
    LevelTransition t;
    t.SetLevelNames({"Level 1", "Meadow"});
    t.Observe(0, 0);  // the start-up scene
    t.Observe(1, 2);  // the first board just opens
    EXPECT_FALSE(t.active(2.1));
    t.Observe(1, 5);  // the same scene: nothing new
    EXPECT_FALSE(t.active(5));

    t.Observe(2, 10);  // level 2 bought
    ASSERT_TRUE(t.active(10));
    EXPECT_EQ(t.name(), "Meadow");
    EXPECT_FLOAT_EQ(t.curtain(10.2), 1) << "the new board is hidden while the name comes in";
    EXPECT_GT(t.title(10.3), 0.99f);
    EXPECT_GT(t.curtain(10.9), 0.1f);
    EXPECT_LT(t.curtain(10.9), 0.9f);
    EXPECT_LT(t.curtain(10 + LevelTransition::kSeconds - 0.01), 0.01f);
    EXPECT_FALSE(t.active(10 + LevelTransition::kSeconds + 1e-6));
    EXPECT_EQ(t.curtain(12), 0);

    t.Observe(3, 20);  // a level without a name in the data
    EXPECT_EQ(t.name(), "Level 3");
    t.Observe(-1, 30);  // nothing loaded, then the start-up scene again: no curtain
    t.Observe(0, 31);
    t.Observe(1, 32);
    EXPECT_FALSE(t.active(32));
}

}  // namespace
}  // namespace rg::test
