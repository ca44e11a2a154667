/*
 * Tests how template trees are copied into live objects and how components are found by type. A
 * test builds a tree with CreateTemplate, gives it a Pointer, and copies it with Instantiate,
 * which keeps tags, layers, child order and active flags. Templates neither wake nor turn up in
 * searches, so a hit or a changed awakeSawValue comes from a live copy.
 */
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "tests/platform/scene/SceneFixture.h"

namespace rg::test {
namespace {

// A component that points at another object of its own tree.
struct Pointer : Component {
    RG_COMPONENT(Pointer)
    Ref<GameObject> target;
    Ref<GameObject> outside;
    int value = 0;
    // Stays -1 until Awake runs, which tells that state apart from the default value 0 and from
    // the 7 a test sets.
    int awakeSawValue = -1;
    void Awake() override { awakeSawValue = value; }
    // Both references are offered, and the remap decides by where each one points: pin lies in the
    // copied tree and is redirected to its copy, world lies outside and stays.
    void RemapRefs(const RefRemap& remap) override {
        remap(target);
        remap(outside);
    }
};

class InstantiateTest : public SceneTest {};

TEST_F(InstantiateTest, DeepCopyRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* world = GameObject::Create("world");
    GameObject* tpl = GameObject::CreateTemplate("shape");
    tpl->tag = "Object";
    tpl->layer = 2;
    GameObject* pin = GameObject::CreateTemplate("pin");
    pin->transform()->SetParent(tpl->transform());
    pin->transform()->SetLocalPosition({0.5f, 0, 0});
    GameObject* hidden = GameObject::CreateTemplate("hidden");
    hidden->transform()->SetParent(tpl->transform());
    hidden->SetActive(false);
    auto* p = tpl->AddComponent<Pointer>();
    p->target = pin;
    p->outside = world;
    p->value = 7;
    EXPECT_EQ(p->awakeSawValue, -1) << "template components never run";
    EXPECT_TRUE(FindObjectsOfType<Pointer>().empty());

    GameObject* copy = GameObject::Instantiate(tpl, {3, 0, 0}, Quaternion::identity());
    auto* cp = copy->GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->awakeSawValue, 7) << "Awake runs after the copy is complete";
    EXPECT_EQ(copy->tag, "Object");
    EXPECT_EQ(copy->layer, 2);
    ASSERT_EQ(copy->transform()->childCount(), 2);
    // Children keep their order, so the copy of pin is child 0 and the copy of hidden is child 1.
    EXPECT_EQ(cp->target.get(), copy->transform()->GetChild(0)->gameObject());
    EXPECT_NE(cp->target.get(), pin);
    EXPECT_EQ(cp->outside.get(), world);
    // The copy stands at x = 3 and the pin's local offset adds 0.5.
    EXPECT_NEAR(cp->target->transform()->position().x, 3.5f, 1e-5f);
    EXPECT_FALSE(copy->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_EQ(FindObjectsOfType<Pointer>().size(), 1u);
    // The search includes the object it starts from, since the Pointer sits on the copy's root.
    EXPECT_EQ(copy->GetComponentInChildren<Pointer>(), cp);
    EXPECT_EQ(cp->target->GetComponentInParent<Pointer>(), cp);
}

TEST_F(InstantiateTest, InstantiateUnderParentAndFindByType) {
    GameObject* socket = GameObject::Create("socket");
    GameObject* tpl = GameObject::CreateTemplate("t");
    tpl->AddComponent<Pointer>();
    GameObject* a = GameObject::Instantiate(tpl, socket->transform());
    GameObject* b = GameObject::Instantiate(tpl);
    EXPECT_EQ(a->transform()->parent(), socket->transform());
    b->SetActive(false);
    // With b inactive the plain search counts only a's component; passing true counts both. Once a
    // is marked below, the plain search has nothing left.
    EXPECT_EQ(FindObjectsOfType<Pointer>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Pointer>(true).size(), 2u);
    Object::Destroy(a);
    EXPECT_TRUE(FindObjectsOfType<Pointer>().empty()) << "an object marked for destruction is skipped";
}

}  // namespace
}  // namespace rg::test
