/*
 * Builds small scenes of box and sphere colliders, runs them step by step and compares the lines
 * that recorders on the objects wrote with the enter, stay, exit and collide events expected. A
 * typical test places objects, calls Step, and then reads the log through Take, so each
 * expectation covers the steps since the previous Take. The engine, the physics world and the
 * recorder's log are shared state, which is why the fixture and the loops over case tables reset
 * them before building anything. Most expectations ignore order, except where exits must come
 * before enters or nothing may follow a destruction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace rg {
namespace {

using physics_test::EventRecorder;
using physics_test::MakeBox;
using physics_test::MakeSphere;
using physics_test::Step;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The expectations depend on this emptying the log as well as returning it: a bare call drops the
// lines of a setup step so that the next check sees new events alone.
std::vector<std::string> Take() {
    return EventRecorder::Take();
}

// The recorder's log is static and outlives a test, so SetUp clears it along with the engine.
// TearDown resets the engine again so that no object survives into a later test.
class PhysicsEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        EventRecorder::log.clear();
    }
    void TearDown() override { Engine::Get().Reset(); }
};

// Follows one trigger pair through its whole life: apart, entering, staying while still, staying
// while moved, leaving, and then silence. Both sides must hear each event, since each line is
// written from the point of view of its first name.
TEST_F(PhysicsEvents, TriggerEntersStaysAndExitsAcrossSteps) {
    MakeBox("pin", {0, 0, 0}, Vector3::one(), true);
    GameObject* ball = MakeSphere("ball", {-2, 0, 0}, 0.1f);
    Step();
    EXPECT_THAT(Take(), IsEmpty());

    ball->transform()->SetPosition({0.3f, 0, 0});
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("pin enter ball", "ball enter pin"));
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("pin stay ball", "ball stay pin"));
    // The centre is outside the box, whose face is at 0.5, but with radius 0.1 the near side of
    // the ball reaches back to 0.45. The pair must therefore stay and not exit.
    ball->transform()->SetPosition({0.55f, 0, 0});  // moved, still touching the face
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("pin stay ball", "ball stay pin"));

    ball->transform()->SetPosition({2, 0, 0});
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("pin exit ball", "ball exit pin"));
    Step();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(PhysicsEvents, StaticPairsKeepStayingAndExitComesBeforeEnter) {
    // Two boxes that never move keep their pair without being tested again.
    MakeBox("pin", {0, 0, 0}, Vector3::one(), true);
    // Spans 0.3 to 1.3 along x, so it overlaps the pin, which ends at 0.5, but not the next box,
    // which starts at 2.5. The ball covers -0.3 to -0.1 and touches the pin alone.
    MakeBox("shape", {0.8f, 0, 0}, Vector3::one());
    MakeBox("next", {3, 0, 0}, Vector3::one(), true);
    GameObject* ball = MakeSphere("ball", {-0.2f, 0, 0}, 0.1f, true);
    Step();
    Take();
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_THAT(Take(), UnorderedElementsAre("pin stay shape", "shape stay pin", "pin stay ball", "ball stay pin"));
    }
    // Leaving one trigger for another in one step: the exit is heard first.
    ball->transform()->SetPosition({3, 0, 0});
    // The ball now lies inside the next box, so this one step has to end a pair, begin another and
    // carry on the pair of the two still boxes.
    Step();
    std::vector<std::string> log = Take();
    // Two lines for each of the three pairs. The log is cut into slices of two, which fixes the
    // order exit, enter, stay while leaving open which side of a pair hears first.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 2),
                UnorderedElementsAre("pin exit ball", "ball exit pin"));
    EXPECT_THAT(std::vector<std::string>(log.begin() + 2, log.begin() + 4),
                UnorderedElementsAre("next enter ball", "ball enter next"));
    EXPECT_THAT(std::vector<std::string>(log.begin() + 4, log.end()),
                UnorderedElementsAre("pin stay shape", "shape stay pin"));
}

// Table of which overlapping pairs report anything on their first step. A pair with a trigger on
// either side enters, a solid pair with a sphere in it collides, and two solid boxes stay silent.
TEST_F(PhysicsEvents, WhichPairsReport) {
    struct Case {
        const char* name;
        std::function<void()> build;
        std::vector<std::string> firstStep;
    };
    const std::vector<Case> cases = {
        {"solid spheres collide",
         [] {
             MakeSphere("a", {0, 0, 0}), MakeSphere("b", {0.9f, 0, 0});
         },
         {"a collide b", "b collide a"}},
        {"solid sphere and solid box collide",
         [] {
             MakeSphere("a", {0, 0, 0}), MakeBox("b", {0.9f, 0, 0});
         },
         {"a collide b", "b collide a"}},
        {"solid boxes say nothing",
         [] {
             MakeBox("a", {0, 0, 0}), MakeBox("b", {0.5f, 0, 0});
         },
         {}},
        {"trigger box and solid box",
         [] {
             MakeBox("a", {0, 0, 0}, Vector3::one(), true), MakeBox("b", {0.5f, 0, 0});
         },
         {"a enter b", "b enter a"}},
        {"two trigger spheres",
         [] {
             MakeSphere("a", {0, 0, 0}, 0.5f, true), MakeSphere("b", {0.9f, 0, 0}, 0.5f, true);
         },
         {"a enter b", "b enter a"}},
        {"spheres apart",
         [] {
             // A hundredth more than the distance at which the spheres touch. Together with the
             // next case, at exactly 1.0, this pins the limit: touching counts as overlap and any
             // gap beyond it does not.
             MakeSphere("a", {0, 0, 0}), MakeSphere("b", {1.01f, 0, 0});
         },
         {}},
        {"spheres just touching",
         [] {
             MakeSphere("a", {0, 0, 0}), MakeSphere("b", {1.0f, 0, 0});
         },
         {"a collide b", "b collide a"}},
        {"two colliders of one object",
         [] {
             // The box is a trigger and the added sphere shares its centre, so they overlap, yet
             // colliders of the same object must not form a pair.
             GameObject* g = MakeBox("a", {0, 0, 0}, Vector3::one(), true);
             g->AddComponent<SphereCollider>();
         },
         {}},
        {"parent and child are separate objects",
         [] {
             GameObject* parent = MakeBox("a", {0, 0, 0}, Vector3::one(), true);
             GameObject* child = MakeSphere("b", {0.2f, 0, 0}, 0.1f);
             // The parent is unscaled and at the origin, so the child stays at 0.2, inside the
             // box. Being related by parenthood must not silence the pair the way sharing one
             // object does.
             child->transform()->SetParent(parent->transform());
         },
         {"a enter b", "b enter a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not once per case, so the loop has to clear the
        // objects and lines of the case before.
        Engine::Get().Reset();
        EventRecorder::log.clear();
        c.build();
        Step();
        EXPECT_THAT(Take(), ::testing::UnorderedElementsAreArray(c.firstStep));
        Step();
        std::vector<std::string> second = Take();
        // Nothing moved, so trigger pairs may only stay. An empty log passes as well, which is
        // what solid pairs give, while a repeated enter or collide line fails.
        for (const std::string& line : second) EXPECT_THAT(line, ::testing::HasSubstr(" stay "));
    }
}

// A solid pair is heard once when it meets and has neither stay nor exit. It can be heard again
// only after the two have really been apart.
TEST_F(PhysicsEvents, SolidSpheresCollideOnceWithContact) {
    GameObject* a = MakeSphere("a", {-1, 0, 0}, 0.5f);
    GameObject* b = MakeSphere("b", {1.5f, 0, 0}, 0.5f);
    std::vector<Collision> heardByA;
    // The collision arrives by reference, so the handler stores a copy to be examined after the
    // step has ended.
    a->GetComponent<EventRecorder>()->onCollision = [&](EventRecorder&, const Collision& c) { heardByA.push_back(c); };
    Step();
    EXPECT_THAT(Take(), IsEmpty());

    // The centres are now 0.8 apart with radii adding up to 1. The surface of a facing b is at
    // -0.5 and that of b facing a is at -0.7, so the contact point lies midway at -0.6.
    b->transform()->SetPosition({-0.2f, 0, 0});
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("a collide b", "b collide a"));
    ASSERT_EQ(heardByA.size(), 1u);
    EXPECT_EQ(heardByA[0].collider, b->GetComponent<SphereCollider>());
    EXPECT_EQ(heardByA[0].gameObject, b);
    EXPECT_EQ(heardByA[0].transform, b->transform());
    EXPECT_EQ(heardByA[0].normal, Vector3(-1, 0, 0));    // from b towards a
    EXPECT_EQ(heardByA[0].point, Vector3(-0.6f, 0, 0));  // halfway between the surfaces

    for (int i = 0; i < 3; ++i) {
        // Places b at -0.3, -0.4 and -0.5, which leaves the centres 0.7, 0.6 and 0.5 apart. The
        // pair is tested with new positions but never parts, so it must not collide a second time.
        b->transform()->SetPosition({-0.3f - 0.1f * i, 0, 0});
        Step();
        EXPECT_THAT(Take(), IsEmpty());
    }
    // Parting is silent for a solid pair, but it has to be remembered, or the next meeting would
    // pass for the old contact going on.
    b->transform()->SetPosition({3, 0, 0});
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    b->transform()->SetPosition({-0.1f, 0, 0});
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("a collide b", "b collide a"));
}

// Disabling, deactivating or destroying a side ends its pairs without an exit.
TEST_F(PhysicsEvents, LeavingTheWorldEndsPairsWithoutExit) {
    // The end function takes one side out of the world, and restore brings it back. Restore is
    // null where the shape or its collider has been destroyed, as there is nothing left to switch
    // on.
    struct Case {
        const char* name;
        std::function<void(GameObject* pin, GameObject* shape)> end;
        std::function<void(GameObject* pin, GameObject* shape)> restore;
    };
    auto collider = [](GameObject* g) { return g->GetComponent<Collider>(); };
    const std::vector<Case> cases = {
        {"shape collider switched off", [&](GameObject*, GameObject* s) { collider(s)->SetEnabled(false); },
         [&](GameObject*, GameObject* s) { collider(s)->SetEnabled(true); }},
        {"pin collider switched off", [&](GameObject* p, GameObject*) { collider(p)->SetEnabled(false); },
         [&](GameObject* p, GameObject*) { collider(p)->SetEnabled(true); }},
        {"pin hidden", [](GameObject* p, GameObject*) { p->SetActive(false); },
         [](GameObject* p, GameObject*) { p->SetActive(true); }},
        {"parent of the shape hidden", [](GameObject*, GameObject* s) { s->ParentObject()->SetActive(false); },
         [](GameObject*, GameObject* s) { s->ParentObject()->SetActive(true); }},
        {"shape destroyed at the end of the frame", [](GameObject*, GameObject* s) { Object::Destroy(s); }, nullptr},
        {"shape destroyed now", [](GameObject*, GameObject* s) { Object::DestroyImmediate(s); }, nullptr},
        {"shape collider destroyed", [&](GameObject*, GameObject* s) { Object::Destroy(collider(s)); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        EventRecorder::log.clear();
        GameObject* pin = MakeBox("pin", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
        // The extra parent lets a case hide the shape through its ancestor and not directly.
        GameObject* holder = GameObject::Create("holder");
        GameObject* shape = MakeBox("shape", {0, 0, 0});
        shape->transform()->SetParent(holder->transform());
        Step();
        EXPECT_THAT(Take(), UnorderedElementsAre("pin enter shape", "shape enter pin"));
        Step();
        Take();

        // A Ref turns false once its object is destroyed, unlike the raw pointer, which would
        // dangle in the cases that destroy the shape.
        Ref<GameObject> pinRef(pin);
        Ref<GameObject> shapeRef(shape);
        c.end(pin, shape);
        for (int i = 0; i < 3; ++i) {
            Step();
            EXPECT_THAT(Take(), IsEmpty());
        }
        // In the case that destroys just the collider the object itself lives on, so it is still
        // moved here.
        if (shapeRef) shapeRef->transform()->SetPosition({5, 0, 0});  // the overlap ends unheard
        Step();
        EXPECT_THAT(Take(), IsEmpty());
        if (c.restore) {
            // Using the raw pointer is valid because the cases with a restore function never
            // destroy the shape. It is put back first so that the overlap exists again when its
            // side returns, and the pair must enter afresh, not stay.
            shape->transform()->SetPosition({0, 0, 0});
            c.restore(pin, shape);
            Step();
            EXPECT_THAT(Take(), UnorderedElementsAre("pin enter shape", "shape enter pin"));
        }
    }
}

// A pair is a trigger pair while at least one side is a trigger. When its kind changes, the old
// kind ends without an exit and the new one starts from its beginning, with an enter or a collide.
TEST_F(PhysicsEvents, SwitchingTriggerTreatsThePairByItsNewKind) {
    // A trigger pair of two boxes that becomes solid ends silently; switching back enters.
    GameObject* pin = MakeBox("pin", {0, 0, 0}, Vector3::one(), true);
    MakeBox("shape", {0.5f, 0, 0});
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("pin enter shape", "shape enter pin"));
    // Both boxes are solid now, and two solid boxes report nothing, so neither an exit nor a
    // collide may appear.
    pin->GetComponent<BoxCollider>()->SetTrigger(false);
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    pin->GetComponent<BoxCollider>()->SetTrigger(true);
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("pin enter shape", "shape enter pin"));

    // A sphere in a trigger box: the box turns solid, so the pair collides once.
    Engine::Get().Reset();
    GameObject* box = MakeBox("box", {0, 0, 0}, Vector3::one(), true);
    GameObject* ball = MakeSphere("ball", {0.2f, 0, 0}, 0.1f);
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("box enter ball", "ball enter box"));
    // The same switch as above, but with a sphere in the pair the solid kind does have an event,
    // heard once.
    box->GetComponent<BoxCollider>()->SetTrigger(false);
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("box collide ball", "ball collide box"));
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    box->GetComponent<BoxCollider>()->SetTrigger(true);
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("box enter ball", "ball enter box"));
    // Both sides triggers, then one solid again: still a trigger pair, it just stays.
    ball->GetComponent<SphereCollider>()->SetTrigger(true);
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("box stay ball", "ball stay box"));
    box->GetComponent<BoxCollider>()->SetTrigger(false);
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("box stay ball", "ball stay box"));
    // The exit lines prove that the ball alone kept this a trigger pair, because a solid pair
    // parts in silence.
    ball->transform()->SetPosition({3, 0, 0});
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("box exit ball", "ball exit box"));
}

// Each case poses a unit trigger box and asks whether a tiny sphere of radius 0.01 touches it. The
// cases come largely in contrasting pairs, so that a box which ignored its turn or its scale would
// fail one of the two.
TEST_F(PhysicsEvents, BoxesFollowRotationAndNegativeScale) {
    struct Case {
        const char* name;
        std::function<void(GameObject* box)> place;
        Vector3 probe;
        bool overlaps;
    };
    const std::vector<Case> cases = {
        {"plain, probe beyond the face", [](GameObject*) {}, {0.65f, 0, 0}, false},
        {"turned 45 degrees, corner reaches the probe",
         [](GameObject* b) {
             // The corner of the turned box reaches sqrt(0.5), about 0.707 along x, past the probe
             // at 0.65. Without the turn the face would end at 0.5.
             b->transform()->SetEulerAngles({0, 0, 45});
         },
         {0.65f, 0, 0},
         true},
        {"turned 45 degrees, probe off the cut corner",
         [](GameObject* b) {
             // The probe lies on the diagonal, which is now the direction of a face normal. Its
             // distance there is 0.45 times sqrt(2), about 0.636, beyond the half size of 0.5.
             b->transform()->SetEulerAngles({0, 0, 45});
         },
         {0.45f, 0.45f, 0},
         false},
        {"plain, same probe inside", [](GameObject*) {}, {0.45f, 0.45f, 0}, true},
        {"stretched along x",
         [](GameObject* b) {
             // The half size along x becomes 1.5, which takes in the probe at 1.4.
             b->transform()->SetLocalScale({3, 1, 1});
         },
         {1.4f, 0, 0},
         true},
        {"mirrored: the offset center flips side",
         [](GameObject* b) {
             b->transform()->SetLocalScale({-1, 1, 1});
             // The centre is given in local space, so the scale of -1 carries it from x = 1 to x =
             // -1.
             b->GetComponent<BoxCollider>()->SetCenter({1, 0, 0});
         },
         {-1, 0, 0},
         true},
        {"mirrored: nothing left on the original side",
         [](GameObject* b) {
             b->transform()->SetLocalScale({-1, 1, 1});
             b->GetComponent<BoxCollider>()->SetCenter({1, 0, 0});
         },
         {1, 0, 0},
         false},
        {"child of a turned, mirrored and stretched parent",
         [](GameObject* b) {
             GameObject* parent = GameObject::Create("parent");
             parent->transform()->SetEulerAngles({0, 0, 90});
             parent->transform()->SetLocalScale({-2, 1, 1});
             // Passing false keeps the local pose, so the box takes on the turn and scale of its
             // parent. The local x of 0.5 is scaled to -1 and turned to y = -1, and the doubled
             // side now runs along y, so the box covers y from -2 to 0.
             b->transform()->SetParent(parent->transform(), false);
             b->transform()->SetLocalPosition({0.5f, 0, 0});
         },
         {0, -1.9f, 0},
         true},
        {"child of a turned, mirrored and stretched parent, far side",
         [](GameObject* b) {
             GameObject* parent = GameObject::Create("parent");
             parent->transform()->SetEulerAngles({0, 0, 90});
             parent->transform()->SetLocalScale({-2, 1, 1});
             b->transform()->SetParent(parent->transform(), false);
             // Same pose as in the case before, covering y from -2 to 0, so a probe at 0.2 on the
             // other side has to miss.
             b->transform()->SetLocalPosition({0.5f, 0, 0});
         },
         {0, 0.2f, 0},
         false},
        {"all three axes turned",
         [](GameObject* b) {
             // An unturned box ends at z = -0.5. Only a corner, which is about 0.866 from the
             // centre, can reach out to a probe 0.8 away.
             b->transform()->SetEulerAngles({35, 50, 20});
         },
         {0.0f, 0.0f, -0.8f},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        EventRecorder::log.clear();
        GameObject* box = MakeBox("box", {0, 0, 0}, Vector3::one(), true);
        c.place(box);
        MakeSphere("probe", c.probe, 0.01f);
        Step();
        if (c.overlaps)
            EXPECT_THAT(Take(), UnorderedElementsAre("box enter probe", "probe enter box"));
        else
            EXPECT_THAT(Take(), IsEmpty());
    }
}

// A sphere stays a sphere under uneven scale, and its radius grows by the largest absolute factor.
// Here that factor is 3 in every case, once negative and once on z, giving 0.5 * 3 = 1.5.
TEST_F(PhysicsEvents, SphereRadiusFollowsTheLargestScale) {
    for (Vector3 scale : {Vector3(1, 3, 1), Vector3(1, -3, 0.5f), Vector3(0.2f, 0.2f, 3)}) {
        SCOPED_TRACE(scale.y);
        Engine::Get().Reset();
        EventRecorder::log.clear();
        GameObject* ball = MakeSphere("ball", {0, 0, 0}, 0.5f, true);
        ball->transform()->SetLocalScale(scale);
        // Starts at 1.375 along x, where the scale is at most 1 in size, so it is reached only if
        // the largest factor applies in all directions.
        MakeBox("near", {1.4f, 0, 0}, {0.05f, 0.05f, 0.05f});  // inside 1.5 on any axis
        // Starts at 1.575 along y, just beyond the radius of 1.5, so a radius that came out too
        // large would show.
        MakeBox("far", {0, 1.6f, 0}, {0.05f, 0.05f, 0.05f});
        Step();
        EXPECT_THAT(Take(), UnorderedElementsAre("ball enter near", "near enter ball"));
    }
}

// Handlers that destroy a side while its events are being delivered.
TEST_F(PhysicsEvents, HandlerDestroysAnObjectDuringDelivery) {
    struct Case {
        const char* name;
        bool pinDestroys;  // else the ball destroys the pin
        bool immediate;
    };
    for (const Case& c : {Case{"pin destroys the ball at once", true, true},
                          Case{"pin destroys the ball at the end of the frame", true, false},
                          Case{"ball destroys the pin at once", false, true},
                          Case{"ball destroys the pin at the end of the frame", false, false}}) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        EventRecorder::log.clear();
        GameObject* pin = MakeBox("pin", {0, 0, 0}, Vector3::one(), true);
        GameObject* ball = MakeSphere("ball", {-3, 0, 0}, 0.1f);
        // The ball takes part in two pairs, so destroying it, or the pin, leaves other events of
        // the victim that may still be waiting in the same step and must be dropped.
        MakeBox("net", {0.3f, 0, 0}, Vector3::one(), true);  // also touched by the ball
        // At y = 0.25 it is farther from the ball than the two radii, 0.2, so the spheres never
        // pair with each other. It serves as a bystander whose own events must survive the
        // destruction.
        GameObject* second = MakeSphere("second", {-3, 0.25f, 0}, 0.1f);
        std::string victim = c.pinDestroys ? "ball" : "pin";
        std::string destroyer = c.pinDestroys ? "pin" : "ball";
        bool immediate = c.immediate;
        (c.pinDestroys ? pin : ball)->GetComponent<EventRecorder>()->onEnter = [=](EventRecorder&, Collider* other) {
            // The handler runs for every enter its object hears, including those with the net, so
            // it has to pick out the victim by name.
            if (other->gameObject()->name != victim) return;
            if (immediate)
                Object::DestroyImmediate(other->gameObject());
            else
                Object::Destroy(other->gameObject());
        };
        Ref<GameObject> victimRef(c.pinDestroys ? ball : pin);

        ball->transform()->SetPosition({0.1f, 0, 0});
        second->transform()->SetPosition({0.1f, 0.25f, 0});
        // This is the first step of the scene, so every overlapping pair enters in it and the
        // destruction falls in the middle of the delivery.
        Step();
        std::vector<std::string> log = Take();
        std::string fatal = destroyer + " enter " + victim;
        auto at = std::find(log.begin(), log.end(), fatal);
        ASSERT_NE(at, log.end());
        // Once the handler has run, no line may name the victim, either as listener or as the
        // other side. This holds for the delayed destruction too, although the object then still
        // exists until the end of the frame.
        for (auto it = at + 1; it != log.end(); ++it) EXPECT_THAT(*it, ::testing::Not(::testing::HasSubstr(victim)));
        // The untouched sphere heard both of its triggers.
        EXPECT_THAT(log, ::testing::Contains("second enter net"));
        // When the pin is the victim, the second sphere may or may not have heard it before it
        // went, depending on delivery order, so that case is left unchecked.
        if (c.pinDestroys) {
            EXPECT_THAT(log, ::testing::Contains("second enter pin"));
        }
        // The step includes the end of the frame, so the victim is gone by now in the delayed
        // cases as well.
        EXPECT_FALSE(victimRef);

        for (int i = 0; i < 2; ++i) {
            Step();
            for (const std::string& line : Take()) {
                EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr(victim)));
                EXPECT_THAT(line, ::testing::HasSubstr(" stay "));
            }
        }
    }
}

// Colliders that stay put are neither re-filed nor tested again, nor even looked at once
// they have settled; each kind of change is seen.
TEST_F(PhysicsEvents, OnlyChangedCollidersAreTestedAgain) {
    PhysicsWorld& world = PhysicsWorld::Get();
    GameObject* board = GameObject::Create("board");
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 20; ++i) {
        std::string name = "b";
        name += std::to_string(i);
        // Boxes half a unit wide and one unit apart do not touch one another, and the ball at the
        // origin reaches the first one alone.
        boxes.push_back(MakeBox(name, {float(i), 0, 0}, {0.5f, 0.5f, 0.5f}, true));
        boxes.back()->transform()->SetParent(board->transform());
    }
    GameObject* ball = MakeSphere("ball", {0, 0, 0}, 0.1f);
    Step();
    // The first step files everything: twenty boxes and the ball.
    EXPECT_EQ(world.movedLastStep(), 21u);
    Take();
    Step();
    EXPECT_EQ(world.movedLastStep(), 0u);
    EXPECT_THAT(Take(), UnorderedElementsAre("b0 stay ball", "ball stay b0"));  // kept without a test

    struct Change {
        const char* name;
        std::function<void()> apply;
        std::size_t moved;
    };
    // The changes build on one another, since the scene is not reset between them. The number is
    // how many colliders the change must bring back into the step.
    const std::vector<Change> changes = {
        {"ball moved",
         [&] {
             ball->transform()->Translate({0.01f, 0, 0});
         },
         1},
        {"box resized",
         [&] {
             boxes[3]->GetComponent<BoxCollider>()->SetSize({0.6f, 0.5f, 0.5f});
         },
         1},
        {"box centre moved",
         [&] {
             boxes[4]->GetComponent<BoxCollider>()->SetCenter({0, 0.1f, 0});
         },
         1},
        {"ball radius changed", [&] { ball->GetComponent<SphereCollider>()->SetRadius(0.12f); }, 1},
        {"trigger switched", [&] { boxes[5]->GetComponent<BoxCollider>()->SetTrigger(false); }, 1},
        {"parent turned",
         [&] {
             // The twenty boxes are children of the board and turn with it, while the ball is not
             // and must be left alone.
             board->transform()->SetEulerAngles({0, 0, 1});
         },
         20},
        {"set to the same position", [&] { ball->transform()->SetPosition(ball->transform()->position()); }, 1},
        {"nothing", [] {}, 0},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        Step();
        EXPECT_EQ(world.movedLastStep(), c.moved);
        // Visited counts the colliders a step looks at. It must match the moved count here, so
        // that one change does not cost a pass over the others.
        EXPECT_EQ(world.visitedLastStep(), c.moved);
        Step();
        EXPECT_EQ(world.movedLastStep(), 0u);
        Step();
        // Checked a step later than the moved count: the step right after a change may still look
        // at the collider before it counts as settled.
        EXPECT_EQ(world.visitedLastStep(), 0u);
    }
}

// Colliders of one object share its transform: each follows it, also after another leaves.
TEST_F(PhysicsEvents, CollidersOfOneObjectAllFollowItsTransform) {
    // Runs with either collider leaving, so the result cannot depend on which of the two was added
    // first.
    for (int leaving : {0, 1}) {
        SCOPED_TRACE(leaving);
        Engine::Get().Reset();
        EventRecorder::log.clear();
        MakeBox("pin1", {3, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
        MakeBox("pin2", {6, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
        GameObject* shape = GameObject::Create("shape");
        Collider* colliders[2] = {shape->AddComponent<BoxCollider>(), shape->AddComponent<SphereCollider>()};
        shape->AddComponent<EventRecorder>();
        Step();
        shape->transform()->SetPosition({3, 0, 0});
        Step();
        // Both colliders meet the pin and each forms its own pair, so the same two lines come
        // twice.
        EXPECT_THAT(Take(), UnorderedElementsAre("pin1 enter shape", "shape enter pin1", "pin1 enter shape",
                                                 "shape enter pin1"));
        Step();  // settled: only a mark brings them back into a step
        Take();
        // The collider switched off ends its pair without an exit, so the single exit and enter
        // that follow belong to the one that remains. It must still be told about the move.
        colliders[leaving]->SetEnabled(false);
        shape->transform()->SetPosition({6, 0, 0});
        Step();
        EXPECT_THAT(Take(),
                    UnorderedElementsAre("pin1 exit shape", "shape exit pin1", "pin2 enter shape", "shape enter pin2"));
    }
}

// Only pieces that listen for stays hear them; a listener added to a pair that met before
// hears them from the next step on.
TEST_F(PhysicsEvents, StaysReachAListenerAddedLater) {
    // The objects are put together by hand, not with the helpers, because those attach a recorder
    // from the start.
    GameObject* pin = GameObject::Create("pin");
    pin->AddComponent<BoxCollider>()->SetTrigger(true);
    GameObject* ball = GameObject::Create("ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    Step();
    // By the second step the pair is past its enter, so the listener joins an overlap already
    // under way and must hear a stay, not an enter.
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    ball->AddComponent<EventRecorder>();
    Step();
    // The pin still has no recorder, so there is no line from its side.
    EXPECT_THAT(Take(), ElementsAre("ball stay pin"));
}

// A ball that rolls on inside one cell keeps its pairs there from step to step: they go on
// staying, reach a listener added later, and follow what happens to the pin under it.
TEST_F(PhysicsEvents, ARollingBallFollowsThePinUnderIt) {
    GameObject* pin = GameObject::Create("pin");
    pin->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
    pin->AddComponent<BoxCollider>()->SetTrigger(true);
    GameObject* ball = GameObject::Create("ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.05f);
    float x = -0.1f;
    // Each call moves the ball a thousandth along x before stepping, so it is never at rest. Over
    // the whole test it goes from -0.1 to just -0.083, and what it hears changes because of the
    // pin, not because of its own path.
    auto roll = [&] {
        x += 0.001f;
        ball->transform()->SetPosition({x, 0, 0});
        Step();
        return Take();
    };
    for (int i = 0; i < 3; ++i) EXPECT_THAT(roll(), IsEmpty());
    ball->AddComponent<EventRecorder>();
    EXPECT_THAT(roll(), ElementsAre("ball stay pin"));
    EXPECT_THAT(roll(), ElementsAre("ball stay pin"));
    // Changes the pin while the ball keeps moving, so a pair carried over from the last step must
    // notice its new kind: one collide, and then silence although the two still overlap.
    pin->GetComponent<BoxCollider>()->SetTrigger(false);
    EXPECT_THAT(roll(), ElementsAre("ball collide pin"));
    EXPECT_THAT(roll(), IsEmpty());
    pin->GetComponent<BoxCollider>()->SetTrigger(true);
    EXPECT_THAT(roll(), ElementsAre("ball enter pin"));
    EXPECT_THAT(roll(), ElementsAre("ball stay pin"));
    EXPECT_THAT(roll(), ElementsAre("ball stay pin"));
    pin->transform()->SetPosition({0.3f, 0.3f, 0});  // off the ball, in the same cell
    EXPECT_THAT(roll(), ElementsAre("ball exit pin"));
    EXPECT_THAT(roll(), IsEmpty());
    pin->transform()->SetPosition({0, 0, 0});
    EXPECT_THAT(roll(), ElementsAre("ball enter pin"));
    EXPECT_THAT(roll(), ElementsAre("ball stay pin"));
    // The pin is a trigger already, so making the ball one too does not change the kind of the
    // pair, and it goes on staying without a new enter.
    ball->GetComponent<SphereCollider>()->SetTrigger(true);
    EXPECT_THAT(roll(), ElementsAre("ball stay pin"));
    EXPECT_THAT(roll(), ElementsAre("ball stay pin"));
    // Destruction ends the pair without an exit, and the moving ball must not go on reporting a
    // pin that no longer exists.
    Object::DestroyImmediate(pin);
    EXPECT_THAT(roll(), IsEmpty());
}

TEST_F(PhysicsEvents, CollisionCopiesOfATemplateJoinWhenInstantiated) {
    GameObject* prefab = GameObject::CreateTemplate("ball");
    prefab->AddComponent<SphereCollider>()->SetRadius(0.2f);
    prefab->AddComponent<EventRecorder>();
    // The pin sits at the origin like the template, so the silent step shows that the collider of
    // a template takes no part in the world.
    MakeBox("pin", {0, 0, 0}, Vector3::one(), true);
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    // The copy brings its own collider and recorder, and it enters the world without being enabled
    // by hand. At 0.1 along x it is inside the pin.
    GameObject* copy = GameObject::Instantiate(prefab, Vector3{0.1f, 0, 0}, Quaternion::identity());
    ASSERT_NE(copy->GetComponent<SphereCollider>(), nullptr);
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("pin enter ball", "ball enter pin"));
}

}  // namespace
}  // namespace rg
