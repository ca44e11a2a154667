#include <gtest/gtest.h>

#include "app/window/MergeMoments.h"
#include "board/ObjectManager.h"
#include "content/GameData.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/content/ContentGame.h"

namespace rg::test {
namespace {

// Level 1 with shapes of levels 3, 3 and 2 in the first three sockets of the buying order.
class MergeMomentsTest : public ::testing::Test {
protected:
    MergeMomentsTest()
        : game("", [] {
              PlayerPrefs::SetInt(StoredKeys::tutorial, 1);
              const int levels[] = {3, 3, 2};
              PlayerPrefs::SetInt(StoredKeys::ListCount(1), 3);
              const char* sockets[] = {"X:0 Y:6", "X:1 Y:6", "X:2 Y:6"};
              for (int i = 0; i < 3; ++i) {
                  PlayerPrefs::SetInt(StoredKeys::ObjectLevel(1, i), levels[i]);
                  PlayerPrefs::SetString(StoredKeys::Parent(1, i), sockets[i]);
              }
          }) {}

    void SetUp() override {
        ASSERT_TRUE(game.WaitForLevel(1));
        ASSERT_EQ(game.LevelIn(0), 3);
        ASSERT_EQ(game.LevelIn(1), 3);
        ASSERT_EQ(game.LevelIn(2), 2);
    }

    ContentGame game;
};

TEST_F(MergeMomentsTest, AMergeStartsAMomentOnTheNewShapeWithItsLevel) {
    MergeMoments moments;
    game.Drag(game.Socket(0), game.Socket(1));
    moments.Update(Time::time());
    ASSERT_EQ(game.LevelIn(1), 4) << "the two shapes did not merge";
    ASSERT_EQ(moments.showing().size(), 1u);
    const MergeMoments::Moment& m = moments.showing()[0];
    EXPECT_EQ(m.level, 4);
    GameObject* merged = game.Socket(1)->ChildObject(0);
    EXPECT_EQ(m.shape.get(), merged);
    const Vector3 tile = merged->transform()->Find("Base")->position();
    EXPECT_LT((m.centre - tile).magnitude(), 1e-4f) << "the moment is not drawn on the new shape's tile";
    EXPECT_GT(m.halfSize, 0.1f);

    // It lasts its second, and the badge is fully shown in the middle of it.
    EXPECT_GT(MergeMoments::BadgeAlpha(0.5), 0.99f);
    EXPECT_NEAR(MergeMoments::BadgeScale(0.5), 1, 1e-6);
    game.Run(static_cast<float>(MergeMoments::kSeconds) - 0.2f);
    moments.Update(Time::time());
    EXPECT_EQ(moments.showing().size(), 1u);
    game.Run(0.3f);
    moments.Update(Time::time());
    EXPECT_TRUE(moments.showing().empty());
}

TEST_F(MergeMomentsTest, AMoveOrASwitchStartsNone) {
    MergeMoments moments;
    game.Drag(game.Socket(2), game.Socket(3));  // onto an empty socket
    ASSERT_EQ(game.LevelIn(3), 2);
    game.Run(0.5f);
    game.Drag(game.Socket(3), game.Socket(0));  // a level 2 onto a level 3: they switch
    game.Run(0.5f);
    ASSERT_EQ(game.LevelIn(0), 2);
    ASSERT_EQ(game.LevelIn(3), 3);
    moments.Update(Time::time());
    EXPECT_TRUE(moments.showing().empty());
}

TEST_F(MergeMomentsTest, AMomentEndsWithItsShape) {
    MergeMoments moments;
    game.Drag(game.Socket(0), game.Socket(1));
    ASSERT_EQ(moments.showing().size(), 1u);
    // The new level-4 shape leaves the board (the level is bought, or it merges on).
    Object::Destroy(game.Socket(1)->ChildObject(0));
    game.Frames(1);
    moments.Update(Time::time());
    EXPECT_TRUE(moments.showing().empty());
}

}  // namespace
}  // namespace rg::test
