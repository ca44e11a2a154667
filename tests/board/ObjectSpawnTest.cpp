/*
 * Exercises the ways a shape comes onto the board: bought with gold, earned through a rewarded
 * advertisement, or seated as a bonus or reward by template index. Open builds a scene and records
 * the levels reported by OnShapeSpawn, so a test can compare sockets, gold, price step, stored
 * values and events after a call. Short of the last price step, a click on the shop asks for an
 * interstitial even when the purchase is then refused. A successful purchase after the tutorial
 * raises spawn->level, which selects the next price and also the background.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/DragManager.h"
#include "board/ObjectManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/LayerMask.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "screens/BackgroundManager.h"
#include "tests/support/BoardScene.h"

namespace rg::test {
namespace {

class ObjectSpawnTest : public ::testing::Test {
protected:
    void Open(BoardScene::Options o) {
        scene.reset();  // the old scene's teardown must not undo the new one
        scene = std::make_unique<BoardScene>(o);
        scene->Start();
        spawned.clear();
        // The event belongs to the class and not to one spawner, so purchases from a second
        // spawner in the scene are recorded too.
        ObjectSpawn::OnShapeSpawn.Subscribe([this](int level) { spawned.push_back(level); });
    }
    static BoardScene::Options Gold(double gold) {
        BoardScene::Options o;
        o.gold = gold;
        return o;
    }
    // Counts from the sockets' children, independently of BoardCount, so a shape seated without
    // being registered, or the reverse, shows up as a difference.
    int Filled() const {
        int n = 0;
        for (GameObject* s : scene->sockets) n += s->ChildCount() > 0;
        return n;
    }
    void TearDown() override { scene.reset(); }

    std::unique_ptr<BoardScene> scene;
    std::vector<int> spawned;
};

TEST_F(ObjectSpawnTest, ABoughtShapeGoesIntoTheFirstEmptySocketAndRaisesThePrice) {
    Open(Gold(30));
    EXPECT_EQ(scene->shapePriceText->text(), "$10") << "the start step shows the first price";
    // Blocks socket 1, so the two purchases must land in sockets 0 and 2.
    scene->PlaceShape(2, 1);

    scene->spawn->SpawnClick();
    EXPECT_EQ(scene->LevelIn(0), 1);
    // The price shown before the click is the one paid: 30 - 10 = 20. Only then does the level go
    // from 0 to 1 and the label to $20.
    EXPECT_DOUBLE_EQ(scene->gm->baseCash, 20);
    EXPECT_EQ(scene->spawn->level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("1_spawnLevel", 0), 1);
    EXPECT_EQ(scene->shapePriceText->text(), "$20");

    // Gold exactly equal to the price buys, and the next socket in order is 2.
    scene->spawn->SpawnClick();
    EXPECT_EQ(scene->LevelIn(2), 1);
    EXPECT_DOUBLE_EQ(scene->gm->baseCash, 0);
    // One shape placed by hand and two bought; the stored count follows each purchase.
    EXPECT_EQ(scene->BoardCount(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("1_listCount", 0), 3);
    EXPECT_EQ(PlayerPrefs::GetString("2_parent2"), scene->sockets[2]->name);
    EXPECT_EQ(spawned, (std::vector<int>{1, 1}));
    EXPECT_EQ(scene->ads.stats().interstitialsRequested, 2);

    // The shape sits at its purchase place and grows from a tenth of its size.
    GameObject* shape = scene->ShapeIn(2);
    const Vector3 full = scene->templates[0]->transform()->localScale();
    // No frame has run since the purchase, so these are the values the growth starts from.
    EXPECT_NEAR(shape->transform()->localScale().x, full.x * 0.1f, 1e-5f);
    EXPECT_NEAR(shape->transform()->localPosition().x, 0.4f, 1e-5f);
    EXPECT_NEAR(shape->transform()->localPosition().z, -0.57f, 1e-5f);
    scene->Run(0.25f);
    EXPECT_NEAR(shape->transform()->localScale().x, full.x, 1e-5f);
}

TEST_F(ObjectSpawnTest, RefusedPurchasesPlaceAndChargeNothing) {
    struct Case {
        const char* what;
        double gold;
        int filled;        // sockets occupied before
        bool pointerHeld;  // when the advertisement completes
        int stepsTaken;    // price steps already used (4 of 5 is the last step)
        int requests;      // interstitials asked for
    };
    // Four shapes fill every socket of the default board, and 9.99 is just below the first price
    // of 10. At the last price step the click is refused before an advertisement is asked for,
    // hence 0 requests.
    const Case cases[] = {
        {"board full", 100, 4, false, 0, 1},
        {"gold short", 9.99, 0, false, 0, 1},
        {"pointer held", 100, 0, true, 0, 1},
        {"last price step", 100, 0, false, 4, 0},
    };
    for (const Case& c : cases) {
        Open(Gold(c.gold));
        for (int i = 0; i < c.filled; ++i) scene->PlaceShape(1, i);
        // Written straight into the spawner, after the scene has started, so that no purchases are
        // needed to reach the step.
        scene->spawn->level = c.stepsTaken;
        if (c.pointerHeld) scene->Press(scene->Nowhere());
        // Taken after the board is prepared, so that the checks below see only what the click
        // changes.
        const int count = scene->BoardCount();
        const int requested = scene->ads.stats().interstitialsRequested;

        scene->spawn->SpawnClick();
        EXPECT_EQ(scene->ads.stats().interstitialsRequested - requested, c.requests) << c.what;
        EXPECT_EQ(Filled(), c.filled) << c.what;
        EXPECT_EQ(scene->BoardCount(), count) << c.what;
        EXPECT_DOUBLE_EQ(scene->gm->baseCash, c.gold) << c.what;
        EXPECT_EQ(scene->spawn->level, c.stepsTaken) << c.what;
        EXPECT_TRUE(spawned.empty()) << c.what;
    }
}

TEST_F(ObjectSpawnTest, DuringTheTutorialShapesAreFreeAndKeepThePrice) {
    BoardScene::Options o = Gold(100);
    o.tutorialDone = false;
    Open(o);
    scene->spawn->SpawnClick();
    EXPECT_EQ(scene->LevelIn(0), 1);
    EXPECT_DOUBLE_EQ(scene->gm->baseCash, 100);
    // The level stays at 0, so the first real purchase after the tutorial still costs the first
    // price. The spawn event is sent all the same.
    EXPECT_EQ(scene->spawn->level, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("1_listCount")) << "no board is stored before the tutorial ends";
    EXPECT_EQ(spawned, std::vector<int>{1});
}

TEST_F(ObjectSpawnTest, ARewardedShapeRefusedByAHeldFingerLeavesTheNextPurchaseFree) {
    Open(Gold(100));
    scene->Press(scene->Nowhere());
    // The reward does two things: it seats a shape and it grants a free price step. The held
    // pointer blocks only the step, which stays pending in freeUpgrade while the level remains 0.
    scene->spawn->ADSUpgrade();
    EXPECT_EQ(scene->LevelIn(0), 1) << "the rewarded shape is placed all the same";
    EXPECT_TRUE(scene->spawn->freeUpgrade);
    EXPECT_EQ(scene->spawn->level, 0);
    scene->Release(scene->Nowhere());

    // With the pointer released, this click uses up the pending step: the level goes from 0 to 1,
    // the gold stays at 100 and the flag is cleared.
    scene->spawn->SpawnClick();
    EXPECT_EQ(scene->LevelIn(1), 1);
    EXPECT_DOUBLE_EQ(scene->gm->baseCash, 100) << "the pending free step paid for it";
    EXPECT_FALSE(scene->spawn->freeUpgrade);
    EXPECT_EQ(scene->spawn->level, 1);
    EXPECT_EQ(spawned, (std::vector<int>{1, 1}));

    // A reward that was not earned changes nothing.
    SimulatedAds::Policy declined = scene->ads.policy();
    declined.rewardsEarned = false;
    scene->ads.SetPolicy(declined);
    scene->spawn->ADSUpgrade();
    EXPECT_EQ(Filled(), 2);
}

TEST_F(ObjectSpawnTest, ANewShapeCannotBePickedUpWhileItGrows) {
    Open(Gold(100));
    scene->spawn->SpawnClick();
    GameObject* shape = scene->ShapeIn(0);
    EXPECT_EQ(shape->layer, LayerMask::NameToLayer("Ignore Raycast"));
    // The full size, so that the pointer would hit it were it not on that layer.
    scene->Frames(1);
    scene->Press(scene->ScreenOf(shape));
    EXPECT_EQ(scene->drag->objectToMove.get(), nullptr);
    scene->Release(scene->Nowhere());

    // Once the growth is over the shape returns to its template's layer, and the same press now
    // picks it up.
    scene->Run(0.2f);
    EXPECT_EQ(shape->layer, scene->templates[0]->layer);
    scene->Press(scene->ScreenOf(shape));
    EXPECT_EQ(scene->drag->objectToMove.get(), shape);
    scene->Release(scene->Nowhere());
}

TEST_F(ObjectSpawnTest, BonusAndRewardShapesAreSeatedFromTheTablesWithoutAnEvent) {
    Open(Gold(100));
    // The argument is a zero-based index, so 3 seats a level 4 shape and 1 a level 2 shape.
    scene->spawn->BonusSpawn(3);
    scene->spawn->RewardSpawn(1);
    EXPECT_EQ(scene->LevelIn(0), 4);
    EXPECT_EQ(scene->LevelIn(1), 2);
    EXPECT_DOUBLE_EQ(scene->gm->baseCash, 100) << "a bonus shape is the reward of an advertisement";
    EXPECT_EQ(scene->spawn->level, 0);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(scene->BoardCount(), 2);
    // The position and scale are compared exactly, so the growth has to be finished first. The
    // shape must rest where a drag would snap it.
    scene->Run(0.25f);
    GameObject* bonus = scene->ShapeIn(0);
    EXPECT_EQ(bonus->transform()->localPosition(), scene->drag->GetSnapPos(bonus));
    EXPECT_EQ(bonus->transform()->localScale(), scene->drag->GetLocalScale(bonus));

    // Out of range template indexes are refused with a message.
    Log::Capture log;
    scene->spawn->RewardSpawn(9);
    EXPECT_EQ(Filled(), 2);
    EXPECT_EQ(log.Count("no shape template at index 9"), 1);
}

TEST_F(ObjectSpawnTest, ThePurchaseCountPicksTheBackground) {
    BoardScene::Options o = Gold(1000);
    // A hundred steps leave room above level 40; with the default five, the spawner would be past
    // its last price.
    o.shapePrices.assign(100, 1);
    Open(o);
    // A second level scene whose spawner starts at a stored purchase count of 40.
    auto* bg = GameObject::Create("Backgrounds")->AddComponent<BackgroundManager>();
    GameObject* wall = GameObject::Create("Wall");
    auto* renderer = wall->AddComponent<MeshRenderer>();
    bg->background = wall;
    for (const char* name : {"day", "dusk", "night"}) {
        Material m;
        m.name = name;
        bg->backgroundTextures.push_back(m);
    }
    bg->vfxTargetRight = GameObject::Create("Right");
    bg->vfxTargetLeft = GameObject::Create("Left");
    bg->vfxRightAndLeft = GameObject::CreateTemplate("Sparkles");
    // Has to be stored before the new spawner's first frame, which is when it reads its purchase
    // count.
    PlayerPrefs::SetInt("1_spawnLevel", 40);
    GameObject* shop = GameObject::Create("Shop2");
    auto* spawn = shop->AddComponent<ObjectSpawn>();
    spawn->upgradeDB = scene->spawn->upgradeDB;
    // Both spawners share the same empty sockets, so the purchase below has a place to go.
    spawn->sockets.assign(scene->sockets.begin(), scene->sockets.end());
    spawn->objectTemplate = scene->templates[0];
    spawn->backgroundManager = bg;
    scene->Frames(1);
    EXPECT_EQ(spawn->level, 40);
    EXPECT_EQ(bg->curBakcgorundIndex, 0) << "up to 40 purchases the scene's own background stays";

    // This purchase takes the count from 40 to 41, the first value past the limit, and the
    // background moves from entry 0 to entry 1, "dusk".
    spawn->SpawnClick();
    EXPECT_EQ(spawn->level, 41);
    EXPECT_EQ(renderer->material.name, "dusk");
    EXPECT_EQ(bg->vfxTargetRight->transform()->childCount(), 1) << "changed during play: with the effect";
}

TEST_F(ObjectSpawnTest, SpawnableCountsOccupiedSockets) {
    // With no gold at all Spawnable still answers true: it looks at the sockets and not at the
    // price.
    Open(Gold(0));
    EXPECT_TRUE(scene->spawn->Spawnable());
    for (int i = 0; i < 3; ++i) scene->PlaceShape(1, i);
    EXPECT_TRUE(scene->spawn->Spawnable());
    // The fourth shape takes the last free socket, which is the point where the answer changes.
    scene->PlaceShape(1, 3);
    EXPECT_FALSE(scene->spawn->Spawnable());
}

}  // namespace
}  // namespace rg::test
