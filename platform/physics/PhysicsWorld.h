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
#include "platform/scene/Transform.h"

namespace rg {

class GameObject;

// The collision world: every enabled collider on an active object, a uniform grid broad
// phase and exact shape tests. Each fixed step it finds the overlapping pairs and sends
// trigger enter/stay/exit and collision enter to the components of both objects.
//
// A step visits only the colliders that changed since the last one (their transforms and
// setters mark them) and those that moved in the last step, to settle them. Colliders whose
// transform and fields did not change stay in the grid's static lists, and a pair of two
// such colliders keeps its state without being tested again; moved ones are filed in the
// grid for the step and tested against the static and moved colliders of their cells.
// Colliders too big for the grid are tested against all. Each collider knows its pairs, so
// a pair is found again by reading the shorter of its sides' lists, and a trigger pair that
// neither side's object listens to for stays keeps no stay messages. A sphere moving inside
// one cell holds its pairs with the cell's boxes: while it meets the same boxes there, they
// stay without being looked up.
// A collider that is disabled, deactivated or destroyed leaves its pairs without exit
// events; a pair whose kind changes (a trigger flag was switched) is treated by its new
// kind from the next step on.
class PhysicsWorld final : public EngineSystem, private Transform::Watcher {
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
    // How many colliders the last step looked at.
    std::size_t visitedLastStep() const { return _visited; }

    // Called by Collider when it becomes enabled and active, and when it stops being so.
    void Register(Collider* c);
    void Unregister(Collider* c);
    // Called by a collider whose shape or flags changed, or that is going to be destroyed.
    void ColliderChanged(std::uint32_t slot) {
        _entries[slot].changed = true;
        Mark(slot);
    }

private:
    enum class Kind : std::uint8_t { None, Trigger, Contact };
    enum class EventType : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // Colliders over more cells than this are kept out of the grid and tested against all.
    static constexpr std::int64_t kMaxCellsPerCollider = 256;
    static constexpr std::uint32_t kCachedCells = 4;
    // The most pairs with its cell's boxes that a moving sphere holds (see Held).
    static constexpr std::uint32_t kHeldPairs = 4;
    // Cells with at most this many moved spheres find their overlaps in one pass.
    static constexpr std::size_t kRows = 64;

    using Proxy = BroadPhaseProxy;

    // What a step reads of a moving collider comes first.
    struct Entry {
        Transform* transform = nullptr;
        unsigned transformCount = 0;
        Collider::Type type = Collider::Type::Box;
        bool fresh = false;    // registered since the last step
        bool changed = false;  // a setter or a destroy marked it since it was last refreshed
        bool finite = false;   // the world shape is usable
        bool binned = false;   // in the grid's static lists, over `range`
        bool warned = false;
        Vector3 paramCenter;
        float scaleSquared = -1;  // a sphere's largest axis scale squared, and that scale
        float scale = 0;
        std::uint32_t largeIndex = kNone;
        CellRange range;
        // The grid cells of `range` when it covers at most kCachedCells (cellCount > 0),
        // valid at cellEpoch: a collider that keeps its cells skips their lookup.
        std::uint32_t cellCount = 0;
        std::uint32_t cellEpoch = kNone;
        std::uint32_t cells[kCachedCells] = {kNone, kNone, kNone, kNone};
        Vector3 paramSize;  // box size; x holds a sphere's radius
        Collider* collider = nullptr;
        GameObject* gameObject = nullptr;
    };

    // Where a collider is on the lists a transform's change walks: kept apart from Entry so
    // that marking a moved ball reads nothing else.
    struct Link {
        std::uint32_t activeIndex = kNone;
        std::uint32_t nextOnTransform = kNone;  // the next collider watching the same transform
    };

    // What a moving sphere inside one cell met among the cell's static boxes in the last step
    // it was tested there: the boxes it overlapped (bits by their place in the cell) at the
    // cell's version, and its pairs with them, held in the pair table under the holders
    // slot * kHeldPairs + k for the k-th bit. While it meets the same boxes of the same cell,
    // its pairs with them stay without being touched: the sweep keeps the pairs of a holder
    // that met them in the step (_heldMet).
    struct Held {
        std::uint64_t boxes = 0;
        std::uint32_t version = 0;  // 0 for none: cells are given versions from 1 on
        std::uint8_t count = 0;     // holders in use
        bool heard = false;         // some of its pairs is heard (and so has stay messages)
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
    void TransformChanged(std::uint32_t token) override;
    // Puts a collider on the list of the next step.
    void Mark(std::uint32_t slot) {
        std::uint32_t i = _links[slot].activeIndex;
        _marked[i >> 6] |= std::uint64_t(1) << (i & 63);
    }
    void Watch(std::uint32_t slot);
    void Unwatch(std::uint32_t slot);
    void MarkAll();
    void Visit(std::uint32_t slot);
    static bool ParamsChanged(const Entry& e);
    void Refresh(std::uint32_t slot);
    void Recompute(std::uint32_t slot, Entry& e, Proxy& p);
    void UpdateRange(std::uint32_t slot, Entry& e, Proxy& p);
    void AddMoved(std::uint32_t slot, Entry& e, const Proxy& p);
    void AddToCachedCells(std::uint32_t slot, const Entry& e, const Proxy& p);
    // The common case of Refresh: a sphere that moved last step and keeps its cells (one,
    // or the two to four it straddles). False (and nothing changed) when it needs the
    // general path.
    bool MoveSphere(std::uint32_t slot, Entry& e, Proxy& p);
    void SetLarge(std::uint32_t slot, bool large);
    bool Large(std::uint32_t slot) const { return _entries[slot].largeIndex != kNone; }
    void Detect();
    // A moving sphere inside the cell against the cell's static boxes (in Detect's loop).
    [[gnu::always_inline]] inline void MeetBoxes(const Proxy& a, const WorldSphere& s, const UniformGrid::Cell& cell);
    // Gives back the pairs a slot holds.
    void Unhold(std::uint32_t slot);
    // A candidate pair whose bounds overlap: the exact test (unless it is known to pass),
    // then the pair's state. Returns the pair's place in the table, or kNone if they make
    // no pair.
    std::uint32_t Consider(const Proxy& a, const Proxy& b, bool overlapping);
    void TestPair(std::uint32_t a, std::uint32_t b);
    std::uint32_t Found(const Proxy& a, const Proxy& b, Kind kind);
    // A pair that was met again.
    void Stays(PairTable::Pair& r) {
        r.stamp = _step;
        if (r.heard) _stays.push_back({r.a, r.generationA, r.b, r.generationB});
    }
    void Sweep();
    bool Heard(std::uint32_t a, std::uint32_t b) const;
    void RefreshListeners();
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
    std::vector<Link> _links;
    std::vector<Proxy> _proxies;
    std::vector<WorldBox> _boxes;
    std::vector<WorldSphere> _spheres;
    std::vector<std::uint8_t> _listens;  // the messages the object listens to (Component::ContactEvent)
    std::vector<Held> _held;
    std::vector<std::uint32_t> _heldMet;  // by slot: the last step that met its held pairs, read by the sweep
    PairTable _pairs;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;  // registered slots, in registration order
    // Bits by place in _active: the colliders the next step visits, in that order.
    std::vector<std::uint64_t> _marked;
    std::vector<std::uint32_t> _large;  // slots too big for the grid
    std::vector<std::uint32_t> _dirtySmall;
    std::vector<std::uint32_t> _dirtyLarge;
    std::vector<Event> _enters;
    std::vector<Stay> _stays;
    std::vector<Event> _exits;
    std::uint32_t _step = 0;
    std::uint32_t _listenersSeen = 0;
    std::size_t _visited = 0;
    bool _bruteForce = false;
    bool _simulating = false;
};

}  // namespace rg
