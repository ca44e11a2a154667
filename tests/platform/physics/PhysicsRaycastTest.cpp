/*
 * Casts rays into small scenes of box and sphere colliders and compares the hit object, distance,
 * point and normal with values worked out by hand. Each test starts from a reset engine, builds
 * its colliders and asks Physics::Raycast. Only the table-driven test steps the engine first: it
 * changes a row of objects that has already been stepped, so it also checks that a query sees
 * changes made since that step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace rg {
namespace {

using physics_test::MakeBox;
using physics_test::MakeSphere;
using physics_test::Step;

constexpr float kInf = std::numeric_limits<float>::infinity();

class PhysicsRaycast : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }

    // Three boxes in a row along the camera's view (+z): near at z 3, middle 5, far 8.
    void BuildRow() {
        near = MakeBox("near", {0, 0, 3});
        near->tag = "Shape";
        middle = MakeBox("middle", {0, 0, 5});
        far = MakeSphere("far", {0, 0, 8});
    }
    // These point into the row BuildRow made last, so after a Reset they must not be used until
    // BuildRow has run again.
    GameObject* near = nullptr;
    GameObject* middle = nullptr;
    GameObject* far = nullptr;
    const Ray camera{{0, 0, -10}, {0, 0, 1}};
};

TEST_F(PhysicsRaycast, HitsTheNearestColliderWithItsSurface) {
    BuildRow();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera, 100, hit));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_EQ(hit.transform, near->transform());
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.gameObject->tag, "Shape");
    // The camera starts at z -10 and the unit box centred at z 3 has its front face at 2.5, which
    // gives 12.5.
    EXPECT_FLOAT_EQ(hit.distance, 12.5f);
    EXPECT_EQ(hit.point, Vector3(0, 0, 2.5f));
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
}

TEST_F(PhysicsRaycast, SkipsWhatItMustNotSee) {
    struct Case {
        const char* name;
        std::function<void(GameObject* near, GameObject* middle)> change;
        float maxDistance;
        int mask;
        const char* expected;  // nullptr: no hit
    };
    const int ignore = LayerMask::NameToLayer("Ignore Raycast");
    ASSERT_EQ(ignore, 2);
    LayerMask::SetLayerName(8, "Board");
    // The masks are computed while this table is built, so layer 8 must have its name before this
    // point.
    const std::vector<Case> cases = {
        {"trigger", [](GameObject* n, GameObject*) { n->GetComponent<Collider>()->SetTrigger(true); }, kInf,
         Physics::kDefaultRaycastLayers, "middle"},
        {"disabled collider", [](GameObject* n, GameObject*) { n->GetComponent<Collider>()->SetEnabled(false); }, kInf,
         Physics::kDefaultRaycastLayers, "middle"},
        {"inactive object", [](GameObject* n, GameObject*) { n->SetActive(false); }, kInf,
         Physics::kDefaultRaycastLayers, "middle"},
        {"being destroyed", [](GameObject* n, GameObject*) { Object::Destroy(n); }, kInf,
         Physics::kDefaultRaycastLayers, "middle"},
        {"Ignore Raycast layer", [=](GameObject* n, GameObject*) { n->layer = ignore; }, kInf,
         Physics::kDefaultRaycastLayers, "middle"},
        {"mask without its layer", [](GameObject* n, GameObject*) { n->layer = 8; }, kInf,
         ~LayerMask::GetMask({"Board"}), "middle"},
        {"mask of only its layer", [](GameObject*, GameObject* m) { m->layer = 8; }, kInf,
         LayerMask::GetMask({"Board"}), "middle"},
        {"empty mask", [](GameObject*, GameObject*) {}, kInf, 0, nullptr},
        {"everything off but the far one",
         [](GameObject* n, GameObject* m) {
             n->GetComponent<Collider>()->SetTrigger(true);
             // The literal 2 is the Ignore Raycast layer; the assertion above on the looked-up
             // number keeps the two in agreement.
             m->layer = 2;
         },
         kInf, Physics::kDefaultRaycastLayers, "far"},
        {"short of the nearest", [](GameObject*, GameObject*) {}, 12.4f, Physics::kDefaultRaycastLayers, nullptr},
        {"exactly at the nearest", [](GameObject*, GameObject*) {}, 12.5f, Physics::kDefaultRaycastLayers, "near"},
        {"negative distance", [](GameObject*, GameObject*) {}, -1, Physics::kDefaultRaycastLayers, nullptr},
        {"moved away this frame",
         [](GameObject* n, GameObject*) {
             // No step follows the move, so the cast has to use the transform's current position
             // and not the one from the last step.
             n->transform()->SetPosition({5, 0, 3});
         },
         kInf, Physics::kDefaultRaycastLayers, "middle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases change or destroy parts of the row, so each one gets a fresh engine and a fresh
        // row.
        Engine::Get().Reset();
        BuildRow();
        Step();  // the world has seen the row once
        c.change(near, middle);
        RaycastHit hit;
        bool found = Physics::Raycast(camera, c.maxDistance, hit, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(found);
        } else {
            // A missing hit must end the test here, because the next line reads through
            // hit.gameObject.
            ASSERT_TRUE(found);
            EXPECT_EQ(hit.gameObject->name, c.expected);
        }
    }
}

TEST_F(PhysicsRaycast, FollowsTheShapes) {
    // A sphere stretched to radius 1.5, hit from the side.
    GameObject* ball = MakeSphere("ball", {0, 0, 0}, 0.5f);
    // The largest scale sets the radius on all axes: 0.5 * 3 = 1.5, so the ray along x hits at 5 -
    // 1.5 = 3.5 although x itself is not stretched.
    ball->transform()->SetLocalScale({1, 3, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0}), kInf, hit));
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);
    EXPECT_EQ(hit.normal, Vector3(-1, 0, 0));

    // A box turned 45 degrees about z is hit on its edge, further along x than its size.
    Engine::Get().Reset();
    GameObject* box = MakeBox("box", {0, 0, 0});
    box->transform()->SetEulerAngles({0, 0, 45});
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0}), kInf, hit));
    // Half the diagonal of a unit square is sqrt(0.5), about 0.707, so the edge is met after about
    // 4.293.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.5f), 1e-5f);
    // The result is a world distance, not a multiple of the direction's length 2. At y 0.1 the 45
    // degree face lies 0.1 further along x, hence about 4.393.
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0.1f, 0}, {2, 0, 0}), kInf, hit));  // direction not unit
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.5f) + 0.1f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-5f);

    // A ray that starts inside a collider does not hit it, but sees the one behind.
    MakeBox("behind", {3, 0, 0});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), kInf, hit));
    EXPECT_EQ(hit.gameObject->name, "behind");
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    // In this direction there is only the box the ray starts in, so nothing is hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {-1, 0, 0}), kInf, hit));
}

TEST_F(PhysicsRaycast, RejectsARayWithoutDirection) {
    MakeBox("box", {0, 0, 0});
    // The capture has to exist before the cast so that it can count the message the cast logs.
    Log::Capture capture;
    Ray ray;
    ray.origin = {0, 0, -5};
    ray.direction = Vector3::zero();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(ray, kInf, hit));
    EXPECT_EQ(capture.Count("non-zero direction"), 1);
}

}  // namespace
}  // namespace rg
