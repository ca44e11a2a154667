/*
 * Checks how Transform keeps local and world values in step under parenting, and how names resolve
 * to layers and children. The tests build small hierarchies from GameObject::Create, change local
 * or world values, then read the other side back. Expected numbers are mostly worked out by hand;
 * the cached world matrix is instead compared with one multiplied up from the local values. The
 * remaining cases cover Euler conversion and the parent changes that must be refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "tests/platform/scene/SceneFixture.h"
#include "tests/support/ExpectNear.h"

namespace rg::test {
namespace {

class TransformTest : public SceneTest {};

TEST_F(TransformTest, WorldFollowsParentRotationScaleAndNegativeScale) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* c = GameObject::Create("c")->transform();
    p->SetPosition({1, 2, 3});
    p->SetLocalEulerAngles({0, 0, 90});
    p->SetLocalScale({2, -1, 1});
    c->SetParent(p, false);
    c->SetLocalPosition({1, 1, 0});
    // Scale first (2, -1), then 90 degrees about z: (2, -1) -> (1, 2), then translate.
    ExpectNear(c->position(), {2, 4, 3});
    ExpectNear(c->lossyScale(), {2, -1, 1});
    // The inverse undoes the steps in reverse: (2, 4, 3) less (1, 2, 3) is (1, 2, 0), turned back
    // 90 degrees is (2, -1, 0), divided by the scale is (1, 1, 0).
    ExpectNear(p->InverseTransformPoint(c->position()), {1, 1, 0});
}

// A move alone refreshes only the translation of the cached world matrix: after any mix of
// moves, turns and parent changes it must equal the matrix built from scratch, to the bit.
TEST_F(TransformTest, WorldMatrixAfterMovesEqualsAFreshOne) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* c = GameObject::Create("c")->transform();
    Transform* g = GameObject::Create("g")->transform();
    p->SetLocalEulerAngles({10, 20, 30});
    p->SetLocalScale({1.5f, -0.5f, 2});
    c->SetParent(p, false);
    c->SetLocalEulerAngles({0, 0, 45});
    g->SetParent(c, false);
    g->SetLocalPosition({0.3f, 0, 0});
    // Multiplies local matrices from the root down without touching the cache. It is a
    // std::function because a plain lambda cannot call itself by name.
    const std::function<Matrix4x4(const Transform*)> fresh = [&](const Transform* t) {
        Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
        return t->parent() ? fresh(t->parent()) * local : local;
    };
    const std::function<void()> steps[] = {
        [&] { c->SetLocalPosition({0.1f, 0.7f, -2}); },
        [&] { c->SetPosition({3, -1, 0.25f}); },
        [&] { p->SetLocalPosition({-4, 1, 0}); },  // after c moved, before c is read
        [&] { c->SetLocalEulerAngles({5, 0, 0}); },
        [&] { c->SetLocalPosition({1, 2, 3}); },
        [&] { p->SetLocalScale({0.5f, 3, 1}); },
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // Steps 1 and 2 run with no comparison between them, and so do 3 and 4, so a pending move
        // of c meets a later move of its parent p.
        steps[i]();
        if (i % 2 == 1) continue;  // some changes pile up before anyone reads the matrix
        for (const Transform* t : {p, c, g})
            for (int k = 0; k < 16; ++k) EXPECT_EQ(t->localToWorldMatrix().m[k], fresh(t).m[k]) << "step " << i;
    }
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPosition) {
    Transform* p = GameObject::Create("p")->transform();
    p->SetPosition({5, 0, 0});
    p->SetLocalScale({2, 2, 2});
    Transform* a = GameObject::Create("a")->transform();
    a->SetPosition({6, 1, 0});
    a->SetParent(p, true);
    ExpectNear(a->position(), {6, 1, 0});
    // Keeping the world pose rewrites the local one: (6, 1, 0) less (5, 0, 0) is (1, 1, 0), halved
    // by the parent's scale of 2. The local scale becomes 1 / 2 likewise.
    ExpectNear(a->localPosition(), {0.5f, 0.5f, 0});
    ExpectNear(a->localScale(), {0.5f, 0.5f, 0.5f});
    Transform* b = GameObject::Create("b")->transform();
    b->SetPosition({1, 0, 0});
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), {1, 0, 0});
    // Here the local position stays and the world one moves: 5 + 2 * 1 = 7.
    ExpectNear(b->position(), {7, 0, 0});
    EXPECT_EQ(p->childCount(), 2);
    EXPECT_EQ(p->GetChild(0), a);
    EXPECT_EQ(p->GetChild(1), b);
    // An index past the last child gives null.
    EXPECT_EQ(p->GetChild(2), nullptr);
    // Without a second argument, SetParent keeps the world position.
    b->SetParent(nullptr);
    ExpectNear(b->position(), {7, 0, 0});
    EXPECT_EQ(p->childCount(), 1);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 0, 270}, {45, 0, 0}, {0, 180, 0}, {350, 10, 5}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // Compares rotations, not angles, because different angle triples can describe the same
        // rotation.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    Transform* t = GameObject::Create("t")->transform();
    t->SetLocalEulerAngles({0, 0, -90});
    // Angles read back as positive: -90 + 360 = 270.
    ExpectNear(t->localEulerAngles(), {0, 0, 270}, 1e-3f);
}

TEST_F(TransformTest, LayersAndFindByPath) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    // Layers 0 and 2 set bits 0 and 2: 1 + 4 = 0b101.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Ignore Raycast"}), 0b101);
    Transform* root = GameObject::Create("root")->transform();
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->SetParent(root);
    b->SetParent(a);
    EXPECT_EQ(root->Find("a/b"), b);
    // A bare name matches direct children only, and b is a grandchild of root.
    EXPECT_EQ(root->Find("b"), nullptr);
    EXPECT_TRUE(b->IsChildOf(root));
    b->SetParent(b);  // refused: cannot parent to itself
    EXPECT_EQ(b->parent(), a);
    root->SetParent(b);  // refused: cannot parent to its own descendant
    EXPECT_EQ(root->parent(), nullptr);
}

}  // namespace
}  // namespace rg::test
