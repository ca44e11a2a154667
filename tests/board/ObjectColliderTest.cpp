/*
 * Checks how a shape records the pins of other shapes that enter its box, and how ClearPins shows
 * them again. The scene is a shape with the collider and the record, and a neighbour that only
 * owns pins. A test places pins, steps the physics so that trigger contacts are reported, and then
 * reads index and otherPins. A pin that stayed inside through a clear has to leave and enter again
 * before it is recorded anew.
 */
#include <gtest/gtest.h>

#include <string>

#include "balls/PinSystem.h"
#include "board/ObjectCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace rg::test {
namespace {

class ObjectColliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        shape = GameObject::Create("shape");
        shape->tag = "Object";
        // Centred on the origin, so it spans -1 to 1 in x and y: a pin at (0.9, 0.5) is inside,
        // one at (9, 9) is outside.
        shape->AddComponent<BoxCollider>()->SetSize({2, 2, 1});
        record = shape->AddComponent<ObjectCollider>();
        neighbour = GameObject::Create("neighbour");
        neighbour->transform()->SetPosition({5, 0, 0});
    }
    void TearDown() override { Engine::Get().Reset(); }

    // A pin as the shapes carry them: a trigger with a mesh child and a second visual child,
    // hidden as a covering shape leaves it.
    static GameObject* MakePin(GameObject* owner, const std::string& name, Vector3 at, bool hidden = true) {
        GameObject* pin = GameObject::Create(name);
        pin->tag = "Pin";
        pin->transform()->SetParent(owner->transform());
        // Set after the parent and in world space, so a pin of the neighbour at x = 5 can lie at
        // 0.9, over the shape.
        pin->transform()->SetPosition(at);
        auto* box = pin->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({0.2f, 0.2f, 0.2f});
        pin->AddComponent<PinSystem>()->isActive = !hidden;
        GameObject* mesh = GameObject::Create(name + "-mesh");
        mesh->transform()->SetParent(pin->transform());
        mesh->AddComponent<MeshRenderer>()->SetEnabled(!hidden);
        GameObject* detail = GameObject::Create(name + "-detail");
        detail->transform()->SetParent(pin->transform());
        detail->SetActive(!hidden);
        return pin;
    }
    static void Physics() { Engine::Get().Step(0.02f); }
    static bool Shown(GameObject* pin) {
        // Child 0 is the mesh and child 1 the detail, so MakePin has to add them in this order.
        return pin->ChildObject(0)->GetComponent<MeshRenderer>()->enabled() && pin->ChildObject(1)->activeSelf() &&
               pin->GetComponent<PinSystem>()->isActive;
    }

    GameObject* shape = nullptr;
    GameObject* neighbour = nullptr;
    ObjectCollider* record = nullptr;
};

TEST_F(ObjectColliderTest, RecordsForeignPinsOnceAndNotItsOwn) {
    MakePin(shape, "own", {0.5f, 0, 0});
    GameObject* a = MakePin(neighbour, "a", {0.9f, 0.5f, 0});
    GameObject* notAPin = GameObject::Create("rail");
    notAPin->transform()->SetPosition({0, 0.9f, 0});
    notAPin->AddComponent<BoxCollider>()->SetTrigger(true);
    Physics();
    ASSERT_EQ(record->index, 1);
    EXPECT_EQ(record->otherPins[0].get(), a);

    // The same pin leaving and entering again is still one entry.
    a->transform()->SetPosition({9, 9, 0});
    // The step out here is needed: without it the physics would see no second entry and the test
    // would prove nothing.
    Physics();
    a->transform()->SetPosition({0.9f, 0.5f, 0});
    Physics();
    EXPECT_EQ(record->index, 1);
}

TEST_F(ObjectColliderTest, AFifthForeignPinIsIgnored) {
    GameObject* pins[5];
    // x runs -0.8, -0.4, 0, 0.4, 0.8, so all five lie in the box and enter in one step; which of
    // them gets no slot is left open.
    for (int i = 0; i < 5; ++i) pins[i] = MakePin(neighbour, std::to_string(i) + "p", {-0.8f + 0.4f * i, 0.9f, 0});
    Physics();
    EXPECT_EQ(record->index, ObjectCollider::kSlots);
    int recorded = 0;
    for (GameObject* p : pins)
        for (const auto& slot : record->otherPins) recorded += slot.get() == p;
    EXPECT_EQ(recorded, 4) << "four distinct pins in four slots";

    record->ClearPins();
    int shown = 0;
    for (GameObject* p : pins) shown += Shown(p);
    EXPECT_EQ(shown, 4) << "only the recorded pins come back";
}

TEST_F(ObjectColliderTest, ClearPinsShowsThePinsAgainAndEmptiesTheRecord) {
    GameObject* a = MakePin(neighbour, "a", {0.9f, 0.5f, 0});
    GameObject* b = MakePin(neighbour, "b", {-0.9f, 0.5f, 0});
    Physics();
    ASSERT_EQ(record->index, 2);
    EXPECT_FALSE(Shown(a));

    record->ClearPins();
    EXPECT_TRUE(Shown(a));
    EXPECT_TRUE(Shown(b));
    EXPECT_EQ(record->index, 0);
    for (const auto& slot : record->otherPins) EXPECT_FALSE(slot);

    // A recorded pin destroyed meanwhile, and one without its visual children, are skipped.
    GameObject* bare = GameObject::Create("bare");
    bare->tag = "Pin";
    bare->transform()->SetParent(neighbour->transform());
    bare->transform()->SetPosition({0, -0.9f, 0});
    bare->AddComponent<BoxCollider>()->SetTrigger(true);
    a->transform()->SetPosition({9, 9, 0});
    Physics();
    a->transform()->SetPosition({0.9f, 0.5f, 0});
    Physics();
    ASSERT_EQ(record->index, 2) << "b never left, so only a and the bare pin enter";
    // Its slot now points to a destroyed object, and the bare pin has neither children nor a
    // PinSystem, so ClearPins has to cope with both.
    Object::DestroyImmediate(a);
    record->ClearPins();
    EXPECT_EQ(record->index, 0);
}

}  // namespace
}  // namespace rg::test
