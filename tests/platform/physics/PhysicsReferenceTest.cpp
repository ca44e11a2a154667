/*
 * Compares the physics events found through the grid with those from testing all pairs, then
 * stresses event delivery with handlers that change the scene. For the comparison, RunBoard plays
 * the same seeded RandomBoard once per setting and returns the sorted events of each step, which
 * must be equal line by line. The second test arms EventRecorder hooks that destroy, hide, switch
 * or spawn objects, and reads the shared log to check that a side which left is not mentioned
 * again. Both depend on object names being unique, since the log identifies objects by name alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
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

std::string Name(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// A seeded board: static boxes (turned, stretched, mirrored, some under parents), two
// boxes much bigger than a cell, moving spheres and boxes, and between steps random
// switches of enabled, active and trigger flags, teleports, resizes, destroys and spawns.
class RandomBoard {
public:
    // Every random choice of the board comes from this one generator, so two runs with the same
    // seed draw the same numbers as long as they make the same calls in the same order. Nothing
    // here may depend on which search the world uses.
    explicit RandomBoard(std::uint32_t seed) : _rng(seed) {}

    void Build() {
        GameObject* floor = MakeBox("floor", {5, 5, 0.4f}, {30, 30, 0.2f}, true);
        floor->transform()->SetEulerAngles({0, 0, 10});
        MakeBox("wall", {-1, 5, 0}, {0.5f, 40, 2});
        GameObject* parent = GameObject::Create("frame");
        parent->transform()->SetPosition({4, 6, 0});
        parent->transform()->SetEulerAngles({0, 0, 30});
        // The negative x scale mirrors every box placed under this parent.
        parent->transform()->SetLocalScale({-1.5f, 0.8f, 1});
        for (int i = 0; i < 60; ++i) {
            GameObject* b = MakeBox(Name("b", i), {U(0, 10), U(0, 10), U(-0.3f, 0.3f)},
                                    {U(0.2f, 1.2f), U(0.2f, 1.2f), U(0.2f, 1.0f)}, Chance(0.5f));
            b->transform()->SetEulerAngles({U(0, 360), U(0, 360), U(0, 360)});
            if (Chance(0.2f)) b->transform()->SetLocalScale({Chance(0.5f) ? -1.0f : 1.3f, U(0.5f, 2), 1});
            if (Chance(0.15f)) b->transform()->SetParent(parent->transform());
            _statics.emplace_back(b);
        }
        for (int i = 0; i < 50; ++i) SpawnSphere();
        // A big trigger ball roams the board: too big for fine cells, one of many for coarse ones.
        GameObject* blob = MakeSphere("blob", {2, 2, 0}, 2.5f, true);
        // Unlike the statics, movers carry a velocity in units per second and a spin in degrees
        // per second, which Advance applies; the blob does not spin.
        _movers.push_back({blob, {1.5f, 1, 0}, {}});
        for (int i = 0; i < 6; ++i) {
            GameObject* b =
                MakeBox(Name("m", i), {U(0, 10), U(0, 10), 0}, {U(0.2f, 0.8f), U(0.2f, 0.8f), 0.5f}, Chance(0.5f));
            _movers.push_back({b, {U(-2, 2), U(-2, 2), 0}, {U(-90, 90), 0, U(-90, 90)}});
        }
    }

    // Moves everything by one fixed step and applies random changes.
    void Advance() {
        const float dt = 0.02f;
        for (Mover& m : _movers) {
            GameObject* g = m.object.get();
            if (!g) continue;
            Vector3 p = g->transform()->position() + m.velocity * dt;
            // Only x and y bounce. The position is not clamped: a mover at 10.98 with velocity 2
            // goes to 11.02 and is flipped, and the next step takes it back to 10.98, where it is
            // inside again and keeps its new direction.
            for (int k = 0; k < 2; ++k)
                if (p[k] < -1 || p[k] > 11) m.velocity[k] = -m.velocity[k];
            g->transform()->SetPosition(p);
            if (m.spin.sqrMagnitude() > 0) g->transform()->Rotate(m.spin * dt);
        }
        if (Chance(0.05f)) {
            if (Collider* c = RandomCollider()) c->SetEnabled(!c->enabled());
        }
        if (Chance(0.03f)) {
            if (GameObject* g = RandomObject()) g->SetActive(!g->activeSelf());
        }
        if (Chance(0.05f)) {
            if (Collider* c = RandomCollider()) c->SetTrigger(!c->isTrigger());
        }
        if (Chance(0.03f)) {
            // Only statics are teleported. The index is drawn even if the object is already gone,
            // but the new position is drawn only for one that is still there.
            if (GameObject* g = _statics[Index(_statics.size())].get())
                g->transform()->SetPosition({U(0, 10), U(0, 10), 0});
        }
        if (Chance(0.02f)) {
            if (Collider* c = RandomCollider()) {
                c->SetCenter({U(-0.2f, 0.2f), U(-0.2f, 0.2f), 0});
                // The collider is either a sphere or a box, so just one of these two casts
                // succeeds and resizes it.
                if (auto* s = dynamic_cast<SphereCollider*>(c)) s->SetRadius(U(0.03f, 0.4f));
                if (auto* b = dynamic_cast<BoxCollider*>(c)) b->SetSize({U(0.2f, 1.2f), U(0.2f, 1.2f), 0.5f});
            }
        }
        if (Chance(0.02f)) {
            if (GameObject* g = RandomObject()) {
                // Both ways of destroying are exercised, the deferred one and the one that takes
                // effect within the call.
                if (Chance(0.5f))
                    Object::Destroy(g);
                else
                    Object::DestroyImmediate(g);
            }
            // This runs even when the picked object was already gone, so the board does not run
            // empty over a long run.
            SpawnSphere();
        }
    }

private:
    struct Mover {
        // A mover stays in the list after its object is destroyed; the reference then gives null,
        // which Advance and RandomCollider check for.
        Ref<GameObject> object;
        Vector3 velocity;
        Vector3 spin;
    };

    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }
    bool Chance(float p) { return U(0, 1) < p; }
    // The distribution includes both ends, hence n - 1. n must not be zero, or the subtraction
    // would wrap around; Build fills both lists before Advance picks from them.
    std::size_t Index(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(_rng); }

    void SpawnSphere() {
        // The counter only grows, so a name is not used again after its sphere is destroyed.
        GameObject* s =
            MakeSphere(Name("s", _spawned++), {U(0, 10), U(0, 10), U(-0.2f, 0.2f)}, U(0.03f, 0.4f), Chance(0.3f));
        if (Chance(0.2f)) s->transform()->SetLocalScale({U(0.5f, 1.5f), -U(0.5f, 1.5f), 1});
        float angle = U(0, 6.2831853f);
        float speed = U(0.5f, 3);
        _movers.push_back({s, {speed * std::cos(angle), speed * std::sin(angle), 0}, {}});
    }

    GameObject* RandomObject() {
        // One index runs over both lists, movers first. Right after Build there are 57 movers and
        // 60 statics, so index 60 picks _statics[3]. The result is null if that object has been
        // destroyed.
        std::size_t i = Index(_movers.size() + _statics.size());
        return i < _movers.size() ? _movers[i].object.get() : _statics[i - _movers.size()].get();
    }
    Collider* RandomCollider() {
        GameObject* g = RandomObject();
        return g ? g->GetComponent<Collider>() : nullptr;
    }

    std::mt19937 _rng;
    std::vector<Ref<GameObject>> _statics;
    std::vector<Mover> _movers;
    int _spawned = 0;
};

// The events of every step of a run, each step's lines sorted.
std::vector<std::string> RunBoard(std::uint32_t seed, int steps, bool bruteForce, float cellSize) {
    Engine::Get().Reset();
    // The log is static and outlives the engine's reset, so lines left by an earlier test must be
    // dropped here.
    EventRecorder::log.clear();
    PhysicsWorld::Get().SetBruteForce(bruteForce);
    Physics::SetCellSize(cellSize);
    RandomBoard board(seed);
    board.Build();
    std::vector<std::string> out;
    for (int i = 0; i < steps; ++i) {
        board.Advance();
        Step();
        std::vector<std::string> lines = EventRecorder::Take();
        // The two searches may find pairs in a different order within a step. Sorting removes that
        // difference, so only which events occur is compared.
        std::sort(lines.begin(), lines.end());
        // The step number keeps an event that comes one step early or late from counting as equal.
        for (std::string& l : lines) out.push_back(std::to_string(i) + ": " + l);
    }
    Engine::Get().Reset();
    // These settings are global, so they are put back for whichever test runs next.
    PhysicsWorld::Get().SetBruteForce(false);
    Physics::SetCellSize(1.0f);
    return out;
}

// Counts lines, not occurrences. Callers put spaces around the event word so that it matches as a
// whole word and not as part of a name.
int CountWith(const std::vector<std::string>& log, const std::string& what) {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; }));
}

TEST(PhysicsReference, GridEventsEqualAllPairsOnARandomBoard) {
    for (std::uint32_t seed : {7u, 2024u}) {
        SCOPED_TRACE(seed);
        const int steps = 400;
        std::vector<std::string> reference = RunBoard(seed, steps, true, 1.0f);
        // The board must exercise every kind of event for the comparison to mean much.
        EXPECT_GT(CountWith(reference, " enter "), 200);
        EXPECT_GT(CountWith(reference, " exit "), 100);
        EXPECT_GT(CountWith(reference, " stay "), 2000);
        EXPECT_GT(CountWith(reference, " collide "), 50);
        for (float cell : {1.0f, 0.3f, 2.5f}) {
            SCOPED_TRACE(cell);
            std::vector<std::string> grid = RunBoard(seed, steps, false, cell);
            // With both ends given, mismatch stops at the end of the shorter log. Equality
            // therefore needs both iterators at their ends; a log that is merely a prefix of the
            // other fails.
            auto [a, b] = std::mismatch(grid.begin(), grid.end(), reference.begin(), reference.end());
            EXPECT_TRUE(a == grid.end() && b == reference.end())
                << "first difference: grid '" << (a == grid.end() ? "(end)" : *a) << "', reference '"
                << (b == reference.end() ? "(end)" : *b) << "'";
        }
    }
}

// Handlers that destroy, disable, hide, switch, move and spawn while events are delivered.
// Nothing may be said to or about a side after it left, and nothing may crash.
TEST(PhysicsReference, HandlersMayChangeAnythingDuringDelivery) {
    Engine::Get().Reset();
    EventRecorder::log.clear();
    std::mt19937 rng(99);
    auto chance = [&](float p) { return std::uniform_real_distribution<float>(0, 1)(rng) < p; };
    // The same collider can be listed more than once, and it may be destroyed later, so entries
    // are checked for null before use.
    std::vector<Ref<Collider>> switchedOff;
    std::set<std::string> destroyed;
    int spawned = 0;

    // Declared ahead of act because the two need each other: act arms the spheres it spawns, and
    // arm installs act as their hook. Both capture locals by reference, so the hooks must not run
    // after this test ends.
    std::function<void(GameObject*)> arm;
    auto act = [&](EventRecorder& self, Collider* other) {
        GameObject* o = other->gameObject();
        // The name is copied because the object may be destroyed below. Each mark is written
        // before its action, so messages sent during the action come after the mark in the log.
        std::string name = o->name;
        auto mark = [&](const std::string& n, const char* what) {
            EventRecorder::log.push_back(std::string("! ") + what + " " + n);
        };
        // Every else branch draws again, so the chances shrink down the chain: 0.1 to destroy now,
        // 0.9 * 0.1 = 0.09 to destroy later, 0.081 to disable and 0.729 * 0.05, about 0.036, to
        // hide.
        if (chance(0.1f)) {
            mark(name, "destroy");
            Object::DestroyImmediate(o);
        } else if (chance(0.1f)) {
            mark(name, "destroy");
            Object::Destroy(o);
        } else if (chance(0.1f)) {
            mark(name, "disable");
            other->SetEnabled(false);
            switchedOff.emplace_back(other);
        } else if (chance(0.05f)) {
            mark(name, "hide");
            o->SetActive(false);
            switchedOff.emplace_back(other);
        } else if (chance(0.1f)) {
            // No mark here: an object whose trigger flag changes is still present and may go on
            // appearing in events.
            other->SetTrigger(!other->isTrigger());
        } else if (chance(0.1f)) {
            o->transform()->SetPosition({std::uniform_real_distribution<float>(0, 6)(rng), 2, 0});
        } else if (chance(0.05f)) {
            std::string me = self.gameObject()->name;
            mark(me, "destroy");
            Object::DestroyImmediate(self.gameObject());
            // The recorder's own object is gone, so the spawn below must not read its transform.
            return;
        }
        if (chance(0.1f)) arm(MakeSphere(Name("x", spawned++), self.transform()->position(), 0.2f));
    };
    arm = [&](GameObject* g) {
        auto* r = g->GetComponent<EventRecorder>();
        r->onEnter = act;
        r->onCollision = [&](EventRecorder& self, const Collision& c) { act(self, c.collider); };
    };
    for (int i = 0; i < 30; ++i) {
        // The integer divisions give rows: box 7 sits at (1, 1). Sphere 7 at (2.5, 0.7) reaches
        // across the gap between two boxes, so there is contact from the start.
        arm(MakeBox(Name("b", i), {float(i % 6), float(i / 6), 0}, {0.8f, 0.8f, 0.5f}, chance(0.6f)));
        arm(MakeSphere(Name("s", i), {float(i % 5) + 0.5f, float(i / 5) * 0.7f, 0}, 0.3f, chance(0.3f)));
    }

    for (int step = 0; step < 300; ++step) {
        // Wander: shuffle a few survivors around and bring some switched-off ones back.
        for (Component* c : Engine::Get().liveComponents())
            if (auto* s = dynamic_cast<SphereCollider*>(c); s && chance(0.3f))
                s->transform()->Translate({std::uniform_real_distribution<float>(-0.3f, 0.3f)(rng),
                                           std::uniform_real_distribution<float>(-0.3f, 0.3f)(rng), 0});
        for (auto& ref : switchedOff)
            if (Collider* c = ref.get(); c && chance(0.2f)) {
                // The list does not tell a disabled collider from a hidden object, so both
                // switches are turned on.
                c->SetEnabled(true);
                c->gameObject()->SetActive(true);
            }
        Step();
        // Walk the step's log in order: after a side left, no line may mention it.
        std::set<std::string> silent = destroyed;
        for (const std::string& line : EventRecorder::Take()) {
            std::string last = line.substr(line.rfind(' ') + 1);
            if (line.rfind("! ", 0) == 0) {
                // A disabled or hidden side is silent only for the rest of this step, as it may be
                // switched on again before the next one. A destroyed name is kept in destroyed and
                // stays silent for the whole run.
                silent.insert(last);
                if (line.rfind("! destroy", 0) == 0) destroyed.insert(last);
                continue;
            }
            // Names contain no spaces, so the first word is the receiver and the last word the
            // other side.
            std::string receiver = line.substr(0, line.find(' '));
            EXPECT_FALSE(silent.count(receiver) || silent.count(last)) << "step " << step << ": " << line;
        }
    }
    // Guards against a run in which the handlers hardly destroyed anything and the check above
    // proved little.
    EXPECT_GT(destroyed.size(), 10u);
    Engine::Get().Reset();
}

}  // namespace
}  // namespace rg
