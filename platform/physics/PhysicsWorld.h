#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/physics/BroadPhaseProxy.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PairTable.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/UniformGrid.h"
#include "platform/physics/WorldShape.h"
#include "platform/scene/Engine.h"

namespace rg {

class GameObject;
class Transform;

// The collision world: every enabled collider on an active object, a uniform grid broad
// phase and exact shape tests. Each fixed step it finds the overlapping pairs and sends
// trigger enter/stay/exit and collision enter to the components of both objects.
//
// Colliders whose transform and fields did not change since the last step stay in the
// grid's static lists (Transform::changeCount tells), and a pair of two such colliders
// keeps its state without being tested again; moved ones are filed in the grid for the
// step and tested against the static and moved colliders of their cells. Colliders too big
// for the grid are tested against all.
// A collider that is disabled, deactivated or destroyed leaves its pairs without exit
// events; a pair whose kind changes (a trigger flag was switched) is treated by its new
// kind from the next step on.
class PhysicsWorld final : public EngineSystem {
public:
    static PhysicsWorld& Get();

    void FixedStep() override { Simulate(); }
    // One detection step and the delivery of its events.
    void Simulate();

    // The nearest non-trigger collider on a layer of the mask whose surface the ray meets
    // within maxDistance.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask);

    void SetCellSize(float size);
    float cellSize() const { return _grid.cellSize(); }
    // Tests every pair in every step instead of using the grid: the reference the grid's
    // events are checked against.
    void SetBruteForce(bool on);
    bool bruteForce() const { return _bruteForce; }

    std::size_t colliderCount() const { return _active.size(); }
    // How many colliders the last step found moved or changed (and so tested again).
    std::size_t movedLastStep() const { return _dirtySmall.size() + _dirtyLarge.size(); }

    // Called by Collider when it becomes enabled and active, and when it stops being so.
    void Register(Collider* c);
    void Unregister(Collider* c);

private:
    enum class Kind : std::uint8_t { None, Trigger, Contact };
    enum class EventType : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // Colliders over more cells than this are kept out of the grid and tested against all.
    static constexpr std::int64_t kMaxCellsPerCollider = 256;

    using Proxy = BroadPhaseProxy;

    struct Entry {
        Collider* collider = nullptr;
        Transform* transform = nullptr;
        unsigned transformCount = 0;
        Collider::Type type = Collider::Type::Box;
        bool fresh = false;   // registered since the last step
        bool finite = false;  // the world shape is usable
        bool binned = false;  // in the grid's static lists, over `range`
        bool warned = false;
        Vector3 paramCenter;
        Vector3 paramSize;        // box size; x holds a sphere's radius
        float scaleSquared = -1;  // a sphere's largest axis scale squared, and that scale
        float scale = 0;
        CellRange range;
        std::uint32_t cellIndex = kNone;  // the grid cell at cellLo, valid at cellEpoch
        std::uint32_t cellEpoch = kNone;
        std::int32_t cellLo[3] = {0, 0, 0};
        std::uint32_t activeIndex = kNone;
        std::uint32_t largeIndex = kNone;
        GameObject* gameObject = nullptr;
    };

    // Side a is the entry with the lower slot; the contact normal points from b to a.
    struct Event {
        std::uint32_t a;
        std::uint32_t generationA;
        std::uint32_t b;
        std::uint32_t generationB;
        EventType type;
        Contact contact;
    };
    // A trigger pair that still overlaps (most of a step's messages): the sides as in Event.
    struct Stay {
        std::uint32_t a;
        std::uint32_t generationA;
        std::uint32_t b;
        std::uint32_t generationB;
    };

    PhysicsWorld();
    static bool ParamsChanged(const Entry& e);
    void Refresh(std::uint32_t slot);
    void Recompute(std::uint32_t slot, Entry& e, Proxy& p);
    void UpdateRange(std::uint32_t slot, Entry& e, Proxy& p);
    void AddMoved(std::uint32_t slot, Entry& e, const Proxy& p);
    // The common case of Refresh: a sphere that moved last step and moves within its cell.
    // False (and nothing changed) when it needs the general path.
    bool MoveSphere(std::uint32_t slot, Entry& e, Proxy& p);
    void SetLarge(std::uint32_t slot, bool large);
    bool Large(std::uint32_t slot) const { return _entries[slot].largeIndex != kNone; }
    void Detect();
    // A candidate pair whose bounds overlap: the exact test (unless it is known to pass),
    // then the pair's state.
    void Consider(const Proxy& a, const Proxy& b, bool overlapping);
    void TestPair(std::uint32_t a, std::uint32_t b);
    void Found(std::uint32_t a, std::uint32_t b, Kind kind);
    void Sweep();
    void Deliver(const Event& e);
    void DeliverTo(std::uint32_t self, std::uint32_t selfGeneration, std::uint32_t other, std::uint32_t otherGeneration,
                   EventType type, const Contact& contact);
    bool Participates(std::uint32_t slot, std::uint32_t generation) const;
    static Kind KindOf(std::uint8_t flagsA, std::uint8_t flagsB);
    bool Overlap(const Proxy& a, const Proxy& b) const;
    Contact ContactOf(std::uint32_t a, std::uint32_t b) const;

    UniformGrid _grid;
    // Per slot, parallel arrays: what the step reads together sits together.
    std::vector<Entry> _entries;
    std::vector<Proxy> _proxies;
    std::vector<WorldBox> _boxes;
    std::vector<WorldSphere> _spheres;
    PairTable _pairs;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;  // registered slots, in registration order
    std::vector<std::uint32_t> _large;   // slots too big for the grid
    std::vector<std::uint32_t> _dirtySmall;
    std::vector<std::uint32_t> _dirtyLarge;
    std::vector<Event> _enters;
    std::vector<Stay> _stays;
    std::vector<Event> _exits;
    std::uint32_t _step = 0;
    bool _bruteForce = false;
    bool _simulating = false;
};

}  // namespace rg
