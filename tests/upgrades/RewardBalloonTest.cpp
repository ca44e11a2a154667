/*
 * Drives the bonus balloon spawner and its balloon through game time on a small simulated board.
 * Open builds a fresh scene, a balloon template and a spawner, and running the scene lets the
 * countdown expire. Balloons hang under the spawner's object, so counting its children counts
 * them. A click goes through the scene's simulated ads and, if the reward is earned, fills a
 * socket and restarts the countdown. A balloon that goes is counted out after one more frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/BoardScene.h"
#include "upgrades/BonusShapeSpawner.h"
#include "upgrades/RewardBalloon.h"

namespace rg::test {
namespace {

constexpr int kShapeLevels = 6;

BoardScene::Options Board(bool tutorialDone = true) {
    BoardScene::Options o;
    o.columns = 4;
    o.rows = 1;
    o.templateLevels = kShapeLevels;
    o.tutorialDone = tutorialDone;
    return o;
}

// A board of four sockets with shapes of levels 1 to 6 and the bonus balloon spawner; the
// balloon template carries one hidden picture per shape index under its first child.
class RewardBalloonTest : public ::testing::Test {
protected:
    void Open(bool tutorialDone = true, float cooldown = 120) {
        scene.reset();  // the old level goes before the new one is built
        scene = std::make_unique<BoardScene>(Board(tutorialDone));
        scene->Start();
        GameObject* balloon = GameObject::CreateTemplate("Balloon");
        balloon->AddComponent<RewardBalloon>();
        GameObject* pictures = GameObject::CreateTemplate("Pictures");
        pictures->transform()->SetParent(balloon->transform(), false);
        // Child order matters: the picture at position i stands for shape index i. All start
        // hidden, so a visible one was switched on by the balloon.
        for (int i = 0; i < kShapeLevels; ++i) {
            GameObject* picture = GameObject::CreateTemplate("Picture " + std::to_string(i));
            picture->transform()->SetParent(pictures->transform(), false);
            picture->SetActive(false);
        }
        spawnerObject = GameObject::Create("Bonus");
        spawner = spawnerObject->AddComponent<BonusShapeSpawner>();
        // Filled in before the frame below, because the start step already works with these
        // fields.
        spawner->objectSpawn = scene->spawn;
        spawner->shapeBalloonTemplate = balloon;
        spawner->cooldownTime = cooldown;
        scene->Frames(1);  // the start step
    }

    int Balloons() const { return spawnerObject->ChildCount(); }
    // Null when no balloon is out, so callers first run past the countdown.
    RewardBalloon* Balloon() const {
        GameObject* b = spawnerObject->ChildObject(0);
        return b ? b->GetComponent<RewardBalloon>() : nullptr;
    }
    // Runs until just before and just after `seconds` from now; the balloon must come between.
    void ExpectBalloonAfter(float seconds) {
        // For 10 seconds it looks at 9.9 and again at 10.1. The count is relative, and the call
        // itself uses up the time, so the countdown must begin right before it.
        const int before = Balloons();
        scene->Run(seconds - 0.1f);
        EXPECT_EQ(Balloons(), before) << "too early";
        scene->Run(0.2f);
        EXPECT_EQ(Balloons(), before + 1) << "late";
    }
    // Lasts until the next Open, which brings a new scene with its own ads.
    void DeclineRewards() {
        SimulatedAds::Policy p = scene->ads.policy();
        p.rewardsEarned = false;
        scene->ads.SetPolicy(p);
    }

    std::unique_ptr<BoardScene> scene;
    GameObject* spawnerObject = nullptr;
    BonusShapeSpawner* spawner = nullptr;
};

TEST_F(RewardBalloonTest, TheCountdownRunsInWholeSecondsOfGameTime) {
    Open(true, 120);
    ExpectBalloonAfter(120);
    Open(true, 2.5f);
    // After two ticks half a second of the 2.5 is still left, so a third tick is needed.
    ExpectBalloonAfter(3);  // three one-second ticks
    EXPECT_EQ(spawner->waitDictionary.size(), 1u) << "every tick reuses the one-second wait";
}

TEST_F(RewardBalloonTest, NothingIsCountedBeforeTheTutorialEnds) {
    Open(false);
    scene->Run(300);
    EXPECT_EQ(Balloons(), 0);
    EXPECT_EQ(spawner->curTime, 120);
    // The running spawner notices the flag without a new scene, and the full 120 seconds still
    // have to pass.
    PlayerPrefs::SetInt("_tutorial", 1);
    ExpectBalloonAfter(120);
}

TEST_F(RewardBalloonTest, TheBalloonOffersTwoLevelsBelowTheBestShape) {
    struct Case {
        int bestLevel;  // 0: empty board
        int index;
    };
    // The index counts from 0, so level 6 is index 5 and two below is 3; level 4 gives 1. Levels
    // 3, 1 and the empty board end at 0, as the index does not go below the first shape.
    for (const Case c : {Case{6, 3}, Case{4, 1}, Case{3, 0}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE("best level " + std::to_string(c.bestLevel));
        Open(true, 1);
        if (c.bestLevel > 0) scene->PlaceShape(c.bestLevel, 0);
        scene->Run(1.1f);
        ASSERT_EQ(Balloons(), 1);
        EXPECT_EQ(Balloon()->shapeIndex, c.index);
        EXPECT_EQ(Balloon()->objectSpawn.get(), scene->spawn);
        GameObject* pictures = Balloon()->gameObject()->ChildObject(0);
        for (int i = 0; i < kShapeLevels; ++i)
            EXPECT_EQ(pictures->ChildObject(i)->activeSelf(), i == c.index) << "picture " << i;
    }
}

TEST_F(RewardBalloonTest, AnEarnedRewardPlacesTheShapeAndStartsTheNextCountdown) {
    Open(true, 10);
    scene->PlaceShape(5, 0);
    ExpectBalloonAfter(10);
    Balloon()->BalloonClick();
    EXPECT_EQ(scene->LevelIn(1), 3) << "index 2 is the shape of level 3, in the first empty socket";
    EXPECT_EQ(spawner->curTime, 10);
    // The countdown is reset within the click, but the balloon leaves its parent with the next
    // frame.
    scene->Frames(1);
    EXPECT_EQ(Balloons(), 0);
    ExpectBalloonAfter(10);
}

TEST_F(RewardBalloonTest, ADeclinedRewardKeepsTheBalloonAndNoNewOneComes) {
    Open(true, 10);
    scene->Run(10.1f);
    DeclineRewards();
    Balloon()->BalloonClick();
    // Three cooldowns pass while the balloon waits; the single ad request shows that nothing is
    // retried either.
    scene->Run(30);
    EXPECT_EQ(Balloons(), 1);
    EXPECT_EQ(scene->LevelIn(0), 0);
    EXPECT_EQ(scene->ads.stats().rewardedRequested, 1);
}

TEST_F(RewardBalloonTest, OnAFullBoardTheRewardPlacesNothingButTheBalloonStillGoes) {
    Open(true, 10);
    for (int i = 0; i < 4; ++i) scene->PlaceShape(1, i);
    scene->Run(10.1f);
    Balloon()->BalloonClick();
    scene->Frames(1);
    EXPECT_EQ(Balloons(), 0);
    EXPECT_EQ(scene->BoardCount(), 4);
    ExpectBalloonAfter(10);
}

TEST_F(RewardBalloonTest, DestroyBalloonRestartsTheCountdownWithoutAReward) {
    Open(true, 10);
    scene->Run(10.1f);
    Balloon()->DestroyBalloon();
    scene->Frames(1);
    EXPECT_EQ(Balloons(), 0);
    EXPECT_EQ(scene->LevelIn(0), 0);
    ExpectBalloonAfter(10);
}

TEST_F(RewardBalloonTest, RespawningDuringACountdownStartsItOverWithoutASecondBalloon) {
    Open(true, 10);
    scene->Run(6);
    spawner->ReSpawnBalloon();
    // A countdown left over from before would fire 4 seconds from here and fail as too early.
    ExpectBalloonAfter(10);
    scene->Run(30);
    EXPECT_EQ(Balloons(), 1);
}

}  // namespace
}  // namespace rg::test
