// Collision detection on a board: N moving spheres (radius 0.05, 1.2 units/s, 60 steps a
// second) among 500 static trigger boxes, five to each of the 10 x 10 board cells. The same
// scene runs through our collision module (BM_Collision) and through Bullet's collision
// world (BM_CollisionBullet). Both count trigger enters and exits (sphere-box) and
// collision enters (sphere-sphere) and report them per step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#ifdef ROLLGOLD_HAVE_BULLET
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#endif

namespace {

using rg::Vector3;

constexpr float kRadius = 0.05f;
constexpr float kSpeed = 1.2f;
// A step moves a sphere 1.2 / 60 = 0.02, well under its radius, so it cannot jump across a box,
// whose sides are at least 0.12.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kCells = 10;
constexpr int kBoxesPerCell = 5;
// Cells are centred on whole coordinates: cell 0 spans -0.5 to 0.5 and cell 9 spans 8.5 to 9.5.
constexpr float kLow = -0.5f;
constexpr float kHigh = kCells - 0.5f;

// The board and the spheres' paths, identical for both engines.
struct Board {
    struct Box {
        Vector3 position;
        float angle;  // degrees about z
        // Full side lengths; Bullet's box shape wants halves.
        Vector3 size;
    };
    std::vector<Box> boxes;
    std::vector<Vector3> positions;
    std::vector<Vector3> velocities;

    // The order of the random draws is part of the scene. Boxes are drawn before spheres, so one
    // seed gives the same boxes for every sphere count.
    Board(int spheres, std::uint32_t seed) {
        std::mt19937 rng(seed);
        auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        // Pieces on a board do not cut into each other: each box keeps clear of the others
        // (by its circumscribed circle), so the only overlaps are spheres against boxes.
        std::vector<float> reach;
        for (int x = 0; x < kCells; ++x)
            for (int y = 0; y < kCells; ++y)
                for (int k = 0; k < kBoxesPerCell;) {
                    // Braced lists evaluate from left to right, which fixes the order of these
                    // draws.
                    Box b{
                        {x + u(-0.4f, 0.4f), y + u(-0.4f, 0.4f), 0}, u(0, 90), {u(0.12f, 0.3f), u(0.12f, 0.3f), 0.2f}};
                    // Half the diagonal, so the turn angle does not matter. Two boxes of 0.3 by
                    // 0.3 have r = 0.212 each and need centres more than 0.424 apart.
                    float r = 0.5f * std::hypot(b.size.x, b.size.y);
                    bool clear = true;
                    // Boxes of other cells count too: a centre may lie 0.4 from its cell's centre,
                    // so a box can reach over the cell's edge at 0.5.
                    for (std::size_t j = 0; j < boxes.size() && clear; ++j)
                        clear = (boxes[j].position - b.position).magnitude() > r + reach[j];
                    // A rejected box is drawn again without advancing k. The loop has no limit on
                    // tries, so the sizes and the count per cell must leave room for all of them.
                    if (!clear) continue;
                    boxes.push_back(b);
                    reach.push_back(r);
                    ++k;
                }
        for (int i = 0; i < spheres; ++i) {
            positions.push_back({u(kLow, kHigh), u(kLow, kHigh), 0});
            float a = u(0, 6.2831853f);
            velocities.push_back({kSpeed * std::cos(a), kSpeed * std::sin(a), 0});
        }
    }

    // One step of straight paths that bounce off the board's edges.
    void Move() {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            Vector3& p = positions[i];
            Vector3& v = velocities[i];
            p += v * kDt;
            // Only x and y move; z stays 0.
            for (int k = 0; k < 2; ++k) {
                if (p[k] < kLow) {
                    // Mirrors the overshoot: -0.51 becomes -1 + 0.51 = -0.49. With 0.02 per step,
                    // one reflection is enough to land inside.
                    p[k] = 2 * kLow - p[k];
                    v[k] = -v[k];
                } else if (p[k] > kHigh) {
                    p[k] = 2 * kHigh - p[k];
                    v[k] = -v[k];
                }
            }
        }
    }
};

// Totals over all timed steps. They are doubles because a sphere pair is added as two halves in
// BM_Collision.
struct Counts {
    double enters = 0;
    double exits = 0;
    double collisions = 0;
};

void Report(benchmark::State& state, const Counts& c, int spheres) {
    using benchmark::Counter;
    // kAvgIterations divides the total by the number of iterations, and one iteration is one step.
    state.counters["enters/step"] = Counter(c.enters, Counter::kAvgIterations);
    state.counters["exits/step"] = Counter(c.exits, Counter::kAvgIterations);
    state.counters["collisions/step"] = Counter(c.collisions, Counter::kAvgIterations);
    // Time per sphere and step: the rate of sphere steps, inverted. With 100 spheres, 1000 steps
    // and 0.5 s, that is 100000 / 0.5 = 200000 per second, shown as 5 microseconds.
    state.counters["sphere_step"] =
        Counter(double(spheres) * double(state.iterations()), Counter::kIsRate | Counter::kInvert);
}

// Counts the messages a sphere hears.
class SphereCounter final : public rg::Component {
    RG_COMPONENT(SphereCounter)

public:
    // Shared by all spheres and kept between runs, so BM_Collision must clear it before timing.
    static inline Counts counts;
    void OnTriggerEnter(rg::Collider*) override { ++counts.enters; }
    void OnTriggerExit(rg::Collider*) override { ++counts.exits; }
    // Both spheres of a pair hear it: half a pair each.
    void OnCollisionEnter(const rg::Collision&) override { counts.collisions += 0.5; }
};

void BM_Collision(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Board board(n, 42);
    // The library may call this function several times while it settles on an iteration count, so
    // each run starts from an empty scene.
    rg::Engine::Get().Reset();
    rg::Physics::SetCellSize(1.0f);  // the default: one board cell
    for (const Board::Box& b : board.boxes) {
        rg::GameObject* g = rg::GameObject::Create("box");
        g->transform()->SetPosition(b.position);
        g->transform()->SetEulerAngles({0, 0, b.angle});
        auto* c = g->AddComponent<rg::BoxCollider>();
        c->SetSize(b.size);
        c->SetTrigger(true);
    }
    std::vector<rg::Transform*> spheres;
    for (int i = 0; i < n; ++i) {
        rg::GameObject* g = rg::GameObject::Create("sphere");
        g->transform()->SetPosition(board.positions[static_cast<std::size_t>(i)]);
        g->AddComponent<rg::SphereCollider>()->SetRadius(kRadius);
        g->AddComponent<SphereCounter>();
        spheres.push_back(g->transform());
    }
    rg::Physics::Simulate();  // the first step meets every pair that already overlaps
    // Drops what the first step counted, so that the figures cover only changes during the timed
    // steps.
    SphereCounter::counts = {};
    for (auto _ : state) {
        // Moving the board is timed here and in the Bullet benchmark alike, so it weighs on both
        // results.
        board.Move();
        for (int i = 0; i < n; ++i)
            spheres[static_cast<std::size_t>(i)]->SetPosition(board.positions[static_cast<std::size_t>(i)]);
        rg::Physics::Simulate();
    }
    Report(state, SphereCounter::counts, n);
    rg::Engine::Get().Reset();
}
BENCHMARK(BM_Collision)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

#ifdef ROLLGOLD_HAVE_BULLET

// Bullet's collision world set up for this scene: a dynamic AABB tree, the dedicated
// sphere-box algorithm, thin margins, static boxes kept asleep so their bounds are never
// recomputed, and no static-static pairs. A pair touches while its manifold holds a point
// of zero or negative distance; enters and exits come from comparing the touching sets.
class BulletScene {
public:
    BulletScene(const Board& board, int spheres) : _spheres(spheres) {
        // This threshold is a Bullet global, so the old value is kept for the destructor to put
        // back.
        _savedThreshold = gContactBreakingThreshold;
        gContactBreakingThreshold = 0.001f;
        _config = std::make_unique<btDefaultCollisionConfiguration>();
        _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
        // Bullet looks up an algorithm by the ordered pair of shape types. Both orders are
        // registered, and the swapped one handles a box as first body.
        _boxSphere.m_swapped = true;
        _dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_sphereBox);
        _dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &_boxSphere);
        _broadphase = std::make_unique<btDbvtBroadphase>();
        _world = std::make_unique<btCollisionWorld>(_dispatcher.get(), _broadphase.get(), _config.get());
        _world->setForceUpdateAllAabbs(false);

        _sphereShape = std::make_unique<btSphereShape>(kRadius);
        for (std::size_t i = 0; i < board.boxes.size(); ++i) {
            const Board::Box& b = board.boxes[i];
            // Half extents: a depth of 0.2 becomes 0.1.
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2));
            shape->setMargin(0.001f);
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            btTransform t;
            t.setIdentity();
            t.setOrigin({b.position.x, b.position.y, b.position.z});
            t.setRotation(btQuaternion(btVector3(0, 0, 1), b.angle * SIMD_PI / 180.0f));
            obj->setWorldTransform(t);
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // A sleeping box is still tested against spheres, because one active body is enough
            // for a pair to be processed.
            obj->setActivationState(ISLAND_SLEEPING);
            // Spheres take indices 0 to n - 1 and boxes start at n. Step relies on this to tell
            // the two kinds of pair apart.
            obj->setUserIndex(spheres + static_cast<int>(i));
            _world->addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            // The world holds raw pointers. Moving a unique_ptr leaves the object where it is, so
            // those pointers stay valid.
            _boxShapes.push_back(std::move(shape));
            _objects.push_back(std::move(obj));
        }
        for (int i = 0; i < spheres; ++i) {
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(_sphereShape.get());
            obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Keeps the sphere active, so its bounds are refreshed at each detection pass.
            obj->setActivationState(DISABLE_DEACTIVATION);
            obj->setUserIndex(i);
            _world->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            _sphereObjects.push_back(obj.get());
            _objects.push_back(std::move(obj));
        }
    }

    ~BulletScene() {
        // Objects leave the world and the world goes before the members are destroyed. Members die
        // in reverse order of declaration, which would free the objects while the world still
        // existed.
        for (auto& o : _objects) _world->removeCollisionObject(o.get());
        _world.reset();
        gContactBreakingThreshold = _savedThreshold;
    }

    // Expects one position per sphere, in index order. Bounds are not updated here but in the
    // detection pass of Step.
    void Place(const std::vector<Vector3>& positions) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            btTransform t;
            t.setIdentity();
            t.setOrigin({positions[i].x, positions[i].y, positions[i].z});
            _sphereObjects[i]->setWorldTransform(t);
        }
    }

    void Step(Counts& counts) {
        _world->performDiscreteCollisionDetection();
        _touching.clear();
        for (int i = 0, m = _dispatcher->getNumManifolds(); i < m; ++i) {
            const btPersistentManifold* man = _dispatcher->getManifoldByIndexInternal(i);
            bool touching = false;
            // A manifold may exist for a pair that is merely close, with no points or with points
            // at a positive distance.
            for (int j = 0; j < man->getNumContacts() && !touching; ++j)
                touching = man->getContactPoint(j).getDistance() <= 0;
            if (!touching) continue;
            auto a = static_cast<std::uint32_t>(man->getBody0()->getUserIndex());
            auto b = static_cast<std::uint32_t>(man->getBody1()->getUserIndex());
            // The smaller index goes in the high half, so a pair has one key whichever body comes
            // first. Sphere 3 and box 17 give (3 << 32) | 17.
            _touching.push_back((std::uint64_t(std::min(a, b)) << 32) | std::max(a, b));
        }
        // The merge below needs both lists in ascending order.
        std::sort(_touching.begin(), _touching.end());
        // The low half holds the larger index; if that is a sphere, so is the other. With 10
        // spheres, 17 marks a box.
        auto isSpherePair = [&](std::uint64_t key) { return (key & 0xFFFFFFFFu) < std::uint64_t(_spheres); };
        std::size_t i = 0;
        std::size_t j = 0;
        // Walks both sorted lists together. With {A, B} before and {B, C} now, A counts as an
        // exit, C as an enter, and B, found in both, as nothing.
        while (i < _touching.size() || j < _previous.size()) {
            // The size checks come first, so neither list is read past its end.
            if (j == _previous.size() || (i < _touching.size() && _touching[i] < _previous[j])) {
                if (isSpherePair(_touching[i]))
                    counts.collisions += 1;
                else
                    counts.enters += 1;
                ++i;
            } else if (i == _touching.size() || _previous[j] < _touching[i]) {
                // The end of a sphere contact is not counted, matching SphereCounter, which has no
                // handler for it.
                if (!isSpherePair(_previous[j])) counts.exits += 1;
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        // This step's set becomes the reference for the next one; the old buffer is reused and
        // cleared there.
        _previous.swap(_touching);
    }

private:
    int _spheres;
    btScalar _savedThreshold;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    // The dispatcher keeps pointers to these two, so they must live as long as it is used.
    btSphereBoxCollisionAlgorithm::CreateFunc _sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc _boxSphere;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btCollisionWorld> _world;
    std::unique_ptr<btSphereShape> _sphereShape;
    std::vector<std::unique_ptr<btBoxShape>> _boxShapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    // Borrowed from _objects; entry i is sphere i.
    std::vector<btCollisionObject*> _sphereObjects;
    std::vector<std::uint64_t> _touching;
    std::vector<std::uint64_t> _previous;
};

void BM_CollisionBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The same seed as in BM_Collision, so both engines get the same board and paths.
    Board board(n, 42);
    BulletScene scene(board, n);
    Counts counts;
    scene.Place(board.positions);
    scene.Step(counts);  // the first step meets every pair that already overlaps
    // Clears the counts but not the scene's record of touching pairs, so overlaps from the start
    // are not counted as new enters.
    counts = {};
    for (auto _ : state) {
        board.Move();
        scene.Place(board.positions);
        scene.Step(counts);
    }
    Report(state, counts, n);
}
// The same sphere counts as BM_Collision, so the rows can be compared one to one.
BENCHMARK(BM_CollisionBullet)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

#endif

}  // namespace
