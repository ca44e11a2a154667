/*
 * Drives the offer to keep a dragged shape through a whole board scene. A cooldown makes the offer
 * ready, a merging drop then opens a panel that stops time, and either answer lets the merge go on
 * and starts the cooldown again. keepShape tells whether the offer is ready and timer holds the
 * seconds left. Open has to come first in a test, and Ready follows it where the offer must be
 * available before the drag.
 */
#include <gtest/gtest.h>

#include "board/DragManager.h"
#include "board/KeepShapeManager.h"
#include "core/GameManager.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "tests/support/BoardScene.h"

namespace rg::test {
namespace {

class KeepShapeManagerTest : public ::testing::Test {
protected:
    void Open(GameVersion version, bool tutorialDone = true) {
        // Assigning the new scene directly would build it first and tear the old one down
        // afterwards, on top of it.
        scene.reset();
        BoardScene::Options o;
        o.columns = 3;
        o.rows = 2;
        o.tutorialDone = tutorialDone;
        scene = std::make_unique<BoardScene>(o);
        scene->Start();
        GameManager::gameVersion = version;

        GameObject* g = GameObject::Create("KeepShape");
        keep = g->AddComponent<KeepShapeManager>();
        keep->dragManager = scene->drag;
        keep->cooldownTime = 2;
        keep->keepShapePanel = GameObject::Create("KeepShapePanel");
        keep->keepShapePanel->SetActive(false);
        keep->keepShapeImage = GameObject::Create("Icon")->AddComponent<Image>();
        keep->shapeIcons = {"icon1", "icon2", "icon3", "icon4"};
        // The link is needed in both directions: the drag manager reaches the offer through it
        // when a shape is dropped.
        scene->drag->keepShapeManager = keep;
        scene->Frames(1);
    }
    void TearDown() override { scene.reset(); }

    // Lets the cooldown run out.
    void Ready() {
        scene->Run(2.1f);
        ASSERT_TRUE(keep->keepShape);
    }

    std::unique_ptr<BoardScene> scene;
    KeepShapeManager* keep = nullptr;
};

TEST_F(KeepShapeManagerTest, TheOfferIsReadyAfterTheCooldownOfUnpausedPlayOnceTheTutorialIsOver) {
    Open(GameVersion::Version2, false);
    EXPECT_FLOAT_EQ(keep->timer, 2);
    scene->Run(5);
    EXPECT_FALSE(keep->keepShape) << "no countdown during the tutorial";

    PlayerPrefs::SetInt("_tutorial", 1);
    scene->Run(1);
    Time::SetTimeScale(0);
    scene->Run(5);
    EXPECT_FALSE(keep->keepShape) << "paused time does not count";
    Time::SetTimeScale(1);
    // Counted time is 1 s before the pause plus 0.9 s after it, 1.9 s in all and still short of 2.
    // The next 0.2 s brings it to 2.1.
    scene->Run(0.9f);
    EXPECT_FALSE(keep->keepShape);
    scene->Run(0.2f);
    EXPECT_TRUE(keep->keepShape);
}

TEST_F(KeepShapeManagerTest, KeepingLeavesTheMergedShapeAndACopyInTheOldSocket) {
    // Both answers take the same path and differ only in socket 0, which ends with a level 2 copy
    // or empty.
    for (bool keepIt : {true, false}) {
        Open(GameVersion::Version2);
        Ready();
        GameObject* dragged = scene->PlaceShape(2, 0);
        GameObject* target = scene->PlaceShape(2, 4);
        scene->DragShape(dragged, scene->ScreenOf(target));

        EXPECT_TRUE(keep->IsPanelOpen()) << keepIt;
        EXPECT_EQ(Time::timeScale(), 0);
        // Icons are indexed by level - 1, so level 2 shows the second entry.
        EXPECT_EQ(keep->keepShapeImage->sprite, "icon2");
        EXPECT_EQ(scene->LevelIn(4), 2) << "nothing merges before the answer";
        EXPECT_EQ(scene->drag->objectToMove.get(), dragged);

        // Input is ignored while the panel asks.
        GameObject* other = scene->PlaceShape(1, 5);
        scene->DragShape(other, scene->ScreenOf(scene->sockets[3]));
        EXPECT_EQ(other->ParentObject(), scene->sockets[5]);

        if (keepIt)
            keep->KeepShape();
        else
            keep->ClosePanel();
        EXPECT_FALSE(keep->IsPanelOpen());
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(keep->keepShape);
        EXPECT_FLOAT_EQ(keep->timer, keep->cooldownTime);
        scene->Frames(1);
        EXPECT_EQ(scene->LevelIn(4), 3);
        EXPECT_EQ(scene->LevelIn(0), keepIt ? 2 : 0);
        // The merged shape in socket 4 and the untouched one in socket 5 make 2, and the kept copy
        // in socket 0 makes 3. The stored count has to match.
        EXPECT_EQ(scene->BoardCount(), keepIt ? 3 : 2);
        EXPECT_EQ(PlayerPrefs::GetInt("1_listCount", 0), keepIt ? 3 : 2);
    }
}

TEST_F(KeepShapeManagerTest, OnlyAMergingDropOutsideVersion1OpensTheOffer) {
    struct Case {
        const char* what;
        GameVersion version;
        int draggedLevel, targetLevel;  // 0: an empty socket
    };
    // Each row breaks one condition for the offer: a shape in the target socket, a version that
    // asks, equal levels, a version that merges.
    const Case cases[] = {
        {"empty socket", GameVersion::Version2, 2, 0},
        {"Version1 merge", GameVersion::Version1, 2, 2},
        {"different levels", GameVersion::Version2, 2, 3},
        {"Version3 never merges", GameVersion::Version3, 2, 2},
    };
    for (const Case& c : cases) {
        Open(c.version);
        Ready();
        GameObject* dragged = scene->PlaceShape(c.draggedLevel, 0);
        if (c.targetLevel > 0) scene->PlaceShape(c.targetLevel, 1);
        scene->DragShape(dragged, scene->ScreenOf(scene->sockets[1]));
        EXPECT_FALSE(keep->IsPanelOpen()) << c.what;
        EXPECT_EQ(Time::timeScale(), 1) << c.what;
        EXPECT_TRUE(keep->keepShape) << c.what << ": the offer waits for a merge";
        // Gives the drop time to finish, so a drag still marked as running afterwards would mean
        // it got stuck.
        scene->Run(0.5f);
        EXPECT_FALSE(scene->drag->isDragging()) << c.what;
    }
}

}  // namespace
}  // namespace rg::test
