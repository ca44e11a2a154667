/*
 * Plays presses, moves and releases on a 3 by 2 board of sockets and checks where the shapes end,
 * what the save holds and which merge events came. The fixture builds a new BoardScene for each
 * test and collects the merged levels, and ExpectSeated is the common check that a shape rests in
 * its socket as the tables say. A drop on a free socket or on nothing is over at once, while a
 * merge or a switch goes on after the release with isDragging true. Tests therefore run the scene
 * past that time before they check seats or drag again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "balls/PinSystem.h"
#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectCollider.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/SceneQuery.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/BoardScene.h"
#include "tests/support/ExpectNear.h"

namespace rg::test {
namespace {

// Seated as the placement tables say for its level.
void ExpectSeated(const DragManager* drag, const GameObject* shape, const GameObject* socket) {
    // The assertion leaves only this helper, so a missing shape is reported without being read and
    // the calling test goes on.
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->ParentObject(), socket);
    ExpectNear(shape->transform()->localPosition(), drag->GetSnapPos(shape));
    ExpectNear(shape->transform()->localScale(), drag->GetLocalScale(shape));
    // Compared by the angle between the rotations, since different Euler angles can name one turn:
    // -180 and 180 about x are the same.
    const Quaternion expected = Quaternion::Euler(drag->GetLocalEulerAngles(shape));
    EXPECT_LT(Quaternion::Angle(shape->transform()->localRotation(), expected), 0.01f);
}

class DragManagerTest : public ::testing::Test {
protected:
    BoardScene::Options Board() {
        BoardScene::Options o;
        // Six sockets, index 0 to 5. The six template levels set the ceiling that the merge test
        // below counts on.
        o.columns = 3;
        o.rows = 2;
        o.templateLevels = 6;
        return o;
    }
    void SetUp() override {
        scene = std::make_unique<BoardScene>(Board());
        scene->Start();
        merges.clear();
        // The event carries the level that results, so two shapes of level 3 add a 4. An empty
        // list shows that a drop merged nothing.
        DragManager::OnShapeMerge.Subscribe([this](int level) { merges.push_back(level); });
    }
    void TearDown() override { scene.reset(); }

    std::unique_ptr<BoardScene> scene;
    std::vector<int> merges;
};

TEST_F(DragManagerTest, PlacementTablesByLevel) {
    struct Row {
        int level;
        Vector3 position, euler, scale;
    };
    const Row rows[] = {
        {1, {0.455f, -0.526f, -0.532f}, {-180, 0, 0}, {2.744125f, 2.744125f, 3.29295f}},
        {2, {0, -0.4f, 0}, {-180, 0, 0}, {3.605496f, 3.605496f, 4.326595f}},
        {4, {-0.492f, -0.556f, 0.563f}, {-180, 180, 0}, {2.402652f, 2.417902f, 2.901482f}},
        {7, {0.378f, -0.568f, 0.66f}, {-180, -90, 0}, {2.959302f, 2.502251f, 2.530714f}},
        {9, {-0.429f, -0.424f, -0.518f}, {0, 0, 0}, {-2.741831f, -2.13275f, -3.193609f}},
        {10, {0, -0.4f, 0}, {-180, 0, 0}, {3.605496f, 3.605496f, 4.326595f}},
    };
    for (const Row& r : rows) {
        GameObject* shape = GameObject::Instantiate(BoardScene::ShapeTemplate(r.level));
        // ExpectSeated asks the drag manager for its expected values, so only these literal rows
        // can catch a changed table.
        ExpectNear(scene->drag->GetSnapPos(shape), r.position);
        ExpectNear(scene->drag->GetLocalEulerAngles(shape), r.euler);
        ExpectNear(scene->drag->GetLocalScale(shape), r.scale);
        scene->drag->Seat(shape, scene->sockets[0]);
        ExpectSeated(scene->drag, shape, scene->sockets[0]);
        Object::DestroyImmediate(shape);
    }
}

TEST_F(DragManagerTest, DropOnAnEmptySocketSeatsTheShapeThereAndSavesTheBoard) {
    GameObject* shape = scene->PlaceShape(4, 0);
    const int layer = shape->layer;
    scene->Press(scene->ScreenOf(shape));
    EXPECT_EQ(scene->drag->objectToMove.get(), shape);
    EXPECT_EQ(shape->ParentObject(), nullptr) << "lifted out of its socket";
    // The held shape hangs in front of the board, so with its collider on a ray through the
    // pointer would meet it before the socket or shape behind.
    EXPECT_FALSE(shape->GetComponent<BoxCollider>()->enabled());

    const Vector2 target = scene->ScreenOf(scene->sockets[4]);
    scene->MoveTo(target);
    scene->Frames(1);
    // The shape follows the pointer (it was picked at its centre) in front of the board.
    const Vector3 at = shape->transform()->position();
    EXPECT_NEAR(at.z, -0.5f, 1e-4f);
    // 9.5 is the depth from the camera, not a z coordinate; with a camera at z = -10 it gives the
    // held plane, -10 + 9.5 = -0.5.
    const Vector3 pointer = scene->camera->ScreenToWorldPoint({target.x, target.y, 9.5f});
    EXPECT_NEAR(at.x, pointer.x, 1e-3f);
    EXPECT_NEAR(at.y, pointer.y, 1e-3f);

    scene->Release(target);
    ExpectSeated(scene->drag, shape, scene->sockets[4]);
    EXPECT_EQ(scene->ShapeIn(0), nullptr);
    EXPECT_EQ(shape->layer, layer);
    EXPECT_TRUE(shape->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(scene->drag->objectToMove.get(), nullptr);
    EXPECT_FALSE(scene->drag->isDragging());
    EXPECT_EQ(scene->BoardCount(), 1);
    // The default of -1 tells a count that was not saved from a saved one. The entries count from
    // 0, so the single shape is stored under parent 0 and level 0.
    EXPECT_EQ(PlayerPrefs::GetInt("1_listCount", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("2_parent0"), scene->sockets[4]->name);
    EXPECT_EQ(PlayerPrefs::GetInt("2_objectLevel0", 0), 4);
    EXPECT_TRUE(merges.empty());
}

TEST_F(DragManagerTest, EveryPressAsksForAnInterstitialEvenOverNothing) {
    GameObject* shape = scene->PlaceShape(1, 0);
    const int before = scene->ads.stats().interstitialsRequested;
    scene->Press(scene->Nowhere());
    EXPECT_EQ(scene->ads.stats().interstitialsRequested, before + 1);
    EXPECT_EQ(scene->drag->objectToMove.get(), nullptr);
    scene->Release(scene->Nowhere());
    ExpectSeated(scene->drag, shape, scene->sockets[0]);
}

TEST_F(DragManagerTest, DropOnNothingReturnsTheShapeToItsSocket) {
    GameObject* shape = scene->PlaceShape(2, 3);
    scene->DragShape(shape, scene->Nowhere());
    // No time is run here: the shape is back in its seat when the drag returns, unlike after a
    // switch.
    ExpectSeated(scene->drag, shape, scene->sockets[3]);
    EXPECT_FALSE(scene->drag->isDragging());
    EXPECT_TRUE(shape->GetComponent<BoxCollider>()->enabled());
}

TEST_F(DragManagerTest, SameLevelsMergeIntoTheNextLevelInTheTargetsSocket) {
    // A template must not be found as a live object, or the count of particle systems at the end
    // would be 2 instead of 1.
    GameObject* effect = GameObject::CreateTemplate("Merge effect");
    effect->AddComponent<ParticleSystem>();
    scene->drag->vfx = effect;

    // Once on the shape itself, once on the corner of its socket (a holder with a shape).
    struct Case {
        bool onHolder;
    };
    for (Case c : {Case{false}, Case{true}}) {
        // Ref turns false once its object is destroyed, which lets the checks below ask about
        // shapes that the merge has removed; a plain pointer could not tell.
        Ref<GameObject> dragged = scene->PlaceShape(3, 0);
        Ref<GameObject> target = scene->PlaceShape(3, 2);
        const int count = scene->BoardCount();
        merges.clear();
        if (c.onHolder) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(scene->camera->ScreenPointToRay(scene->HolderCorner(2)), 150, hit));
            ASSERT_EQ(hit.gameObject, scene->sockets[2]) << "the drop must reach the holder, not its shape";
        }

        scene->DragShape(dragged, c.onHolder ? scene->HolderCorner(2) : scene->ScreenOf(target));
        EXPECT_FALSE(dragged) << c.onHolder;
        EXPECT_FALSE(target);
        EXPECT_EQ(scene->ShapeIn(0), nullptr);
        EXPECT_EQ(scene->LevelIn(2), 4);
        EXPECT_EQ(scene->sockets[2]->ChildCount(), 1);
        EXPECT_EQ(merges, std::vector<int>{4});
        // Two shapes become one, so the count falls from 2 to 1 and the last saved entry has index
        // count - 2 = 0. All this holds while the punch is still running, so the save does not
        // wait for it.
        EXPECT_EQ(scene->BoardCount(), count - 1);
        EXPECT_EQ(PlayerPrefs::GetInt("1_listCount", -1), count - 1);
        EXPECT_EQ(PlayerPrefs::GetInt("2_objectLevel" + std::to_string(count - 2), 0), 4);

        // The punch ends on the table scale and frees the drag.
        EXPECT_TRUE(scene->drag->isDragging());
        scene->Run(0.45f);
        EXPECT_FALSE(scene->drag->isDragging());
        ExpectSeated(scene->drag, scene->ShapeIn(2), scene->sockets[2]);
        Object::DestroyImmediate(scene->ShapeIn(2));
        // The list is emptied by hand along with the shape, so the second case again starts from
        // two shapes on a clear board.
        scene->gm->objects.clear();
    }
    // One effect object, moved and played again for the second merge.
    ASSERT_EQ(FindObjectsOfType<ParticleSystem>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<ParticleSystem>()[0]->playCount(), 2);
}

TEST_F(DragManagerTest, MergesClimbToTheSecondHighestLevelAtMost) {
    // Six templates: merges climb to level 5 at most; two shapes of the top level (only a
    // bonus places them) stay at the top level.
    const int results[][2] = {{1, 2}, {4, 5}, {5, 5}, {6, 6}};
    // Each row holds the level of both shapes and the level expected from them. 4 gives 4 + 1 = 5,
    // but 5 stays 5, since 6 is out of reach for a merge.
    for (auto [level, merged] : results) {
        scene->PlaceShape(level, 0);
        GameObject* dragged = scene->ShapeIn(0);
        scene->PlaceShape(level, 1);
        scene->DragShape(dragged, scene->ScreenOf(scene->ShapeIn(1)));
        EXPECT_EQ(scene->LevelIn(1), merged) << level;
        scene->Run(0.45f);
        Object::DestroyImmediate(scene->ShapeIn(1));
        scene->gm->objects.clear();
    }
    // Merge takes the level wanted, and the list begins with level 1, so level 3 is at index 3 - 1
    // = 2.
    EXPECT_EQ(scene->merge->Merge(3), scene->templates[2]);
}

TEST_F(DragManagerTest, DifferentLevelsSwitchPlacesOverAFifteenthOfASecond) {
    GameObject* dragged = scene->PlaceShape(2, 0);
    GameObject* target = scene->PlaceShape(4, 5);
    const int layer = dragged->layer;
    scene->DragShape(dragged, scene->ScreenOf(target));
    // The parents change at the drop and only the positions glide, which is why the save can
    // already name the new sockets. Entry 0 is still the dragged shape and entry 1 the target: the
    // order of the list does not change.
    EXPECT_EQ(dragged->ParentObject(), scene->sockets[5]);
    EXPECT_EQ(target->ParentObject(), scene->sockets[0]);
    EXPECT_TRUE(scene->drag->isDragging()) << "still moving";
    EXPECT_EQ(PlayerPrefs::GetString("2_parent0"), scene->sockets[5]->name) << "saved as the shapes change sockets";
    EXPECT_EQ(PlayerPrefs::GetString("2_parent1"), scene->sockets[0]->name);

    scene->Run(0.1875f);
    EXPECT_FALSE(scene->drag->isDragging());
    ExpectSeated(scene->drag, dragged, scene->sockets[5]);
    ExpectSeated(scene->drag, target, scene->sockets[0]);
    EXPECT_EQ(dragged->layer, layer);
    EXPECT_TRUE(dragged->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(merges.empty());
    EXPECT_EQ(scene->BoardCount(), 2);
    EXPECT_EQ(PlayerPrefs::GetString("2_parent0"), scene->sockets[5]->name);
    EXPECT_EQ(PlayerPrefs::GetString("2_parent1"), scene->sockets[0]->name);
}

// A tap or a short drag while the two shapes glide to their sockets moves neither of them:
// both end seated in their new sockets and the stored board says so.
TEST_F(DragManagerTest, PressesDuringASwitchAreIgnored) {
    GameObject* dragged = scene->PlaceShape(2, 0);
    GameObject* target = scene->PlaceShape(4, 5);
    GameObject* other = scene->PlaceShape(1, 2);
    scene->DragShape(dragged, scene->ScreenOf(target));
    ASSERT_TRUE(scene->drag->isDragging());

    // A tap on an empty socket, then a press on another shape held into the next socket.
    scene->Press(scene->ScreenOf(scene->sockets[4]));
    scene->Release(scene->ScreenOf(scene->sockets[4]));
    scene->Press(scene->ScreenOf(other));
    scene->MoveTo(scene->ScreenOf(scene->sockets[1]));
    // If the press had picked the shape, this frame would carry it off and the release would seat
    // it in socket 1.
    scene->Frames(1);
    scene->Release(scene->ScreenOf(scene->sockets[1]));

    scene->Run(0.1875f);
    EXPECT_FALSE(scene->drag->isDragging());
    ExpectSeated(scene->drag, dragged, scene->sockets[5]);
    ExpectSeated(scene->drag, target, scene->sockets[0]);
    ExpectSeated(scene->drag, other, scene->sockets[2]);
    EXPECT_EQ(scene->ShapeIn(4), nullptr);
    EXPECT_EQ(scene->ShapeIn(1), nullptr);
    EXPECT_EQ(scene->BoardCount(), 3);
    std::vector<std::string> stored;
    for (int i = 0; i < PlayerPrefs::GetInt("1_listCount", 0); ++i)
        stored.push_back(PlayerPrefs::GetString("2_parent" + std::to_string(i)));
    // Only the set of occupied sockets matters here, so both lists are sorted and the order of the
    // saved entries stays free.
    std::sort(stored.begin(), stored.end());
    std::vector<std::string> expected{scene->sockets[0]->name, scene->sockets[2]->name, scene->sockets[5]->name};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);

    scene->DragShape(other, scene->ScreenOf(scene->sockets[1]));
    EXPECT_EQ(other->ParentObject(), scene->sockets[1]) << "after the switch drags work again";
}

TEST_F(DragManagerTest, UnderVersion3EqualShapesSwitchInsteadOfMerging) {
    GameManager::gameVersion = GameVersion::Version3;
    GameObject* dragged = scene->PlaceShape(3, 0);
    GameObject* target = scene->PlaceShape(3, 1);
    scene->DragShape(dragged, scene->ScreenOf(target));
    scene->Run(0.1875f);
    ExpectSeated(scene->drag, dragged, scene->sockets[1]);
    ExpectSeated(scene->drag, target, scene->sockets[0]);
    EXPECT_TRUE(merges.empty());
    EXPECT_EQ(scene->BoardCount(), 2);
}

TEST_F(DragManagerTest, APressDuringTheMergePunchStartsNoDrag) {
    GameObject* dragged = scene->PlaceShape(2, 0);
    scene->PlaceShape(2, 1);
    GameObject* other = scene->PlaceShape(1, 3);
    scene->DragShape(dragged, scene->ScreenOf(scene->ShapeIn(1)));
    ASSERT_TRUE(scene->drag->isDragging());

    scene->Press(scene->ScreenOf(other));
    EXPECT_EQ(scene->drag->objectToMove.get(), nullptr);
    EXPECT_EQ(other->ParentObject(), scene->sockets[3]);
    scene->Release(scene->ScreenOf(other));

    scene->Run(0.45f);
    scene->DragShape(other, scene->ScreenOf(scene->sockets[4]));
    EXPECT_EQ(other->ParentObject(), scene->sockets[4]) << "after the punch drags work again";
}

TEST_F(DragManagerTest, DropsThatCannotBeCompletedSendTheShapeBack) {
    Log::Capture log;
    // A socket holding something that is not a shape.
    GameObject* clutter = GameObject::Create("clutter");
    // Makes the socket occupied without giving it a shape. The clutter has no collider, so the
    // drop still reaches the holder and has to find out from the child.
    clutter->transform()->SetParent(scene->sockets[1]->transform(), false);
    // A shape-tagged object without a shape record.
    GameObject* fake = GameObject::Create("fake");
    fake->tag = "Object";
    fake->transform()->SetParent(scene->sockets[2]->transform(), false);
    // Nearer to the camera and four units wide, so that the drop ray meets the fake and not the
    // socket behind it.
    fake->transform()->SetLocalPosition({0, 0, -2});
    fake->AddComponent<BoxCollider>()->SetSize(Vector3::one() * 4);
    // Two shapes whose merge result has no template: the list lost its last entries.
    GameObject* a = scene->PlaceShape(3, 3);
    GameObject* b = scene->PlaceShape(3, 4);
    GameObject* dragged = scene->PlaceShape(1, 0);

    scene->DragShape(dragged, scene->HolderCorner(1));
    ExpectSeated(scene->drag, dragged, scene->sockets[0]);
    scene->DragShape(dragged, scene->ScreenOf(fake));
    ExpectSeated(scene->drag, dragged, scene->sockets[0]);

    // Leaves levels 1 and 2 only. Both level 3 shapes must survive the drop, so the result has to
    // be looked up before either of them is destroyed.
    scene->merge->objectTemplates.resize(2);
    scene->DragShape(a, scene->ScreenOf(b));
    ExpectSeated(scene->drag, a, scene->sockets[3]);
    ExpectSeated(scene->drag, b, scene->sockets[4]);
    EXPECT_FALSE(scene->drag->isDragging());
    EXPECT_EQ(scene->BoardCount(), 3);
    EXPECT_TRUE(merges.empty());
    EXPECT_EQ(log.Count("No shape template"), 1);
}

TEST_F(DragManagerTest, PickingUpAShapeShowsTheNeighbourPinsItCovered) {
    GameObject* neighbour = scene->PlaceShape(2, 1);
    GameObject* shape = scene->PlaceShape(2, 0);
    // A pin of the neighbour that reaches under the shape, hidden as a covered pin is.
    PinSystem* pin = BoardScene::AddPin(neighbour, {0, 0, 0});
    // The pin stays a child of the neighbour, which makes it foreign to the shape, but now lies
    // inside the shape's collider.
    pin->transform()->SetPosition(shape->transform()->position());
    pin->isActive = false;
    pin->gameObject()->ChildObject(0)->GetComponent<MeshRenderer>()->SetEnabled(false);
    pin->gameObject()->ChildObject(1)->SetActive(false);
    // The overlap has to be recorded before the press, since picking up shows the pins in the
    // record.
    scene->Frames(2);
    ASSERT_EQ(shape->GetComponent<ObjectCollider>()->index, 1);

    scene->Press(scene->ScreenOf(shape));
    EXPECT_TRUE(pin->isActive);
    EXPECT_TRUE(pin->gameObject()->ChildObject(0)->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(pin->gameObject()->ChildObject(1)->activeSelf());
    EXPECT_EQ(shape->GetComponent<ObjectCollider>()->index, 0);
    scene->Release(scene->Nowhere());
}

}  // namespace
}  // namespace rg::test
