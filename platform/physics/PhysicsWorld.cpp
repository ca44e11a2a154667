#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Intersection.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rg {

namespace {

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool Finite(const Aabb& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* world = new PhysicsWorld();  // never destroyed, like the engine
    return *world;
}

PhysicsWorld::PhysicsWorld() { Engine::Get().AddSystem(this); }

// ---- membership ------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (!c || c->_worldSlot != Collider::kNoSlot) return;
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[slot];
    std::uint32_t generation = e.generation + 1;
    std::vector<PairRecord> pairs = std::move(e.pairs);
    e = Entry{};
    pairs.clear();
    e.pairs = std::move(pairs);  // keeps the capacity
    e.generation = generation;
    e.collider = c;
    e.transform = c->transform();
    e.gameObject = c->gameObject();
    e.type = c->type();
    e.registered = true;
    e.fresh = true;
    e.activeIndex = static_cast<std::uint32_t>(_active.size());
    _active.push_back(slot);
    c->_worldSlot = slot;
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c || c->_worldSlot == Collider::kNoSlot) return;
    std::uint32_t slot = c->_worldSlot;
    c->_worldSlot = Collider::kNoSlot;
    Entry& e = _entries[slot];
    if (e.binned) _grid.RemoveStatic(slot, e.range);
    e.binned = false;
    SetLarge(e, slot, false);
    std::uint32_t last = _active.back();
    _active[e.activeIndex] = last;
    _entries[last].activeIndex = e.activeIndex;
    _active.pop_back();
    e.activeIndex = kNone;
    e.registered = false;
    e.live = false;
    e.collider = nullptr;
    e.transform = nullptr;
    e.gameObject = nullptr;
    e.pairs.clear();
    _free.push_back(slot);
}

void PhysicsWorld::SetLarge(Entry& e, std::uint32_t slot, bool large) {
    if (large == Large(e)) return;
    if (large) {
        e.largeIndex = static_cast<std::uint32_t>(_large.size());
        _large.push_back(slot);
    } else {
        std::uint32_t last = _large.back();
        _large[e.largeIndex] = last;
        _entries[last].largeIndex = e.largeIndex;
        _large.pop_back();
        e.largeIndex = kNone;
    }
}

void PhysicsWorld::SetCellSize(float size) {
    if (!std::isfinite(size) || size < 1e-4f) {
        Log::Error("Physics: the grid cell size must be a finite number of at least 0.0001, not " +
                   std::to_string(size) + ".");
        return;
    }
    _grid.SetCellSize(size);
    for (std::uint32_t slot : _active) {
        Entry& e = _entries[slot];
        e.binned = false;
        if (e.finite) UpdateRange(e, slot);
    }
}

void PhysicsWorld::SetBruteForce(bool on) {
    if (on == _bruteForce) return;
    _bruteForce = on;
    _grid.SetCellSize(_grid.cellSize());
    for (std::uint32_t slot : _active) _entries[slot].binned = false;
}

// ---- shapes ----------------------------------------------------------------------------

bool PhysicsWorld::ParamsChanged(const Entry& e) const {
    const Collider* c = e.collider;
    if (!Same(c->center, e.paramCenter)) return true;
    if (e.type == Collider::Type::Box) return !Same(static_cast<const BoxCollider*>(c)->size, e.paramSize);
    return static_cast<const SphereCollider*>(c)->radius != e.paramSize.x;
}

void PhysicsWorld::Recompute(Entry& e, std::uint32_t slot) {
    const Matrix4x4& m = e.transform->localToWorldMatrix();
    e.transformCount = e.transform->changeCount();
    e.paramCenter = e.collider->center;
    if (e.type == Collider::Type::Box) {
        e.paramSize = static_cast<const BoxCollider*>(e.collider)->size;
        e.box = Intersection::MakeWorldBox(m, e.paramCenter, e.paramSize);
        e.aabb = Intersection::BoundsOf(e.box);
    } else {
        e.paramSize = {static_cast<const SphereCollider*>(e.collider)->radius, 0, 0};
        e.sphere = Intersection::MakeWorldSphere(m, e.paramCenter, e.paramSize.x);
        e.aabb = Intersection::BoundsOf(e.sphere);
    }
    e.finite = Finite(e.aabb);
    if (!e.finite) {
        SetLarge(e, slot, false);
        if (!e.warned) {
            e.warned = true;
            Log::Error("Physics: the collider on '" + e.gameObject->name +
                       "' has a position, rotation or size that is not a finite number; it takes no part in "
                       "collisions until that is fixed.");
        }
        return;
    }
    UpdateRange(e, slot);
}

void PhysicsWorld::UpdateRange(Entry& e, std::uint32_t slot) {
    e.range = _grid.RangeOf(e.aabb.min, e.aabb.max);
    SetLarge(e, slot, e.range.count() > kMaxCellsPerCollider);
}

void PhysicsWorld::Refresh(std::uint32_t slot) {
    Entry& e = _entries[slot];
    const Collider* c = e.collider;
    e.dirty = false;
    bool trigger = c->isTrigger;
    bool changed = e.fresh || _bruteForce || trigger != e.trigger || e.transform->changeCount() != e.transformCount ||
                   ParamsChanged(e);
    e.fresh = false;
    if (changed) {
        // A switched trigger flag changes the kind of every pair, so they are all tested again.
        e.trigger = trigger;
        if (e.binned) {
            _grid.RemoveStatic(slot, e.range);
            e.binned = false;
        }
        Recompute(e, slot);
        e.dirty = true;
    }
    e.live = e.finite && !c->destroyPending();
    if (!e.live) return;
    if (e.dirty) {
        (Large(e) ? _dirtyLarge : _dirtySmall).push_back(slot);
    } else if (!e.binned && !Large(e) && !_bruteForce) {
        _grid.AddStatic(slot, e.range);
        e.binned = true;
    }
}

// ---- pairs -----------------------------------------------------------------------------

PhysicsWorld::Kind PhysicsWorld::KindOf(const Entry& a, const Entry& b) {
    if (a.trigger || b.trigger) return Kind::Trigger;
    if (a.type == Collider::Type::Sphere || b.type == Collider::Type::Sphere) return Kind::Contact;
    return Kind::None;
}

bool PhysicsWorld::Overlap(const Entry& a, const Entry& b) {
    bool sa = a.type == Collider::Type::Sphere;
    bool sb = b.type == Collider::Type::Sphere;
    if (sa && sb) return Intersection::SphereSphere(a.sphere, b.sphere);
    if (sa) return Intersection::SphereBox(a.sphere, b.box);
    if (sb) return Intersection::SphereBox(b.sphere, a.box);
    return Intersection::BoxBox(a.box, b.box);
}

Contact PhysicsWorld::ContactOf(const Entry& a, const Entry& b) {
    bool sa = a.type == Collider::Type::Sphere;
    bool sb = b.type == Collider::Type::Sphere;
    if (sa && sb) return Intersection::SphereSphereContact(a.sphere, b.sphere);
    if (sa) return Intersection::SphereBoxContact(a.sphere, b.box);
    Contact c = Intersection::SphereBoxContact(b.sphere, a.box);
    c.normal = -c.normal;
    return c;
}

void PhysicsWorld::TestPair(std::uint32_t a, std::uint32_t b) {
    const Entry& ea = _entries[a];
    const Entry& eb = _entries[b];
    if (!eb.live || ea.gameObject == eb.gameObject) return;
    Kind kind = KindOf(ea, eb);
    if (kind == Kind::None || !ea.aabb.Overlaps(eb.aabb) || !Overlap(ea, eb)) return;
    Found(a, b, kind);
}

void PhysicsWorld::Found(std::uint32_t a, std::uint32_t b, Kind kind) {
    std::uint32_t lo = std::min(a, b);
    std::uint32_t hi = std::max(a, b);
    Entry& owner = _entries[lo];
    const Entry& other = _entries[hi];
    PairRecord* record = nullptr;
    for (PairRecord& r : owner.pairs)
        if (r.other == hi) {
            record = &r;
            break;
        }
    if (record && record->otherGeneration == other.generation && record->kind == kind) {
        record->stamp = _step;
        if (kind == Kind::Trigger) _stays.push_back({lo, owner.generation, hi, other.generation, EventType::TriggerStay, {}});
        return;
    }
    // A new pair, or one whose other side was replaced or whose kind changed.
    PairRecord fresh{hi, other.generation, _step, kind};
    if (record)
        *record = fresh;
    else
        owner.pairs.push_back(fresh);
    if (kind == Kind::Trigger)
        _enters.push_back({lo, owner.generation, hi, other.generation, EventType::TriggerEnter, {}});
    else
        _enters.push_back(
            {lo, owner.generation, hi, other.generation, EventType::CollisionEnter, ContactOf(owner, other)});
}

void PhysicsWorld::DetectInGrid(std::uint32_t slot) {
    const Entry& d = _entries[slot];
    const CellRange& r = d.range;
    for (std::int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (std::int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (std::int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                UniformGrid::Cell& cell = _grid.FindOrAdd(x, y, z);
                // A pair that shares several cells is tested only in the cell holding the
                // low corner of the overlap of their cell ranges.
                auto owns = [&](const Entry& o) {
                    return std::max(r.lo[0], o.range.lo[0]) == x && std::max(r.lo[1], o.range.lo[1]) == y &&
                           std::max(r.lo[2], o.range.lo[2]) == z;
                };
                for (std::uint32_t s : cell.statics)
                    if (owns(_entries[s])) TestPair(slot, s);
                for (std::int32_t n = _grid.DynamicHead(cell); n >= 0;) {
                    const UniformGrid::DynamicNode& node = _grid.Node(n);
                    if (owns(_entries[node.id])) TestPair(slot, node.id);
                    n = node.next;
                }
                _grid.AddDynamic(cell, slot);
            }
    for (std::uint32_t l : _large) TestPair(slot, l);
}

void PhysicsWorld::Detect() {
    if (_bruteForce) {
        for (std::size_t i = 0; i < _active.size(); ++i) {
            std::uint32_t a = _active[i];
            if (!_entries[a].live) continue;
            for (std::size_t j = i + 1; j < _active.size(); ++j) TestPair(a, _active[j]);
        }
        return;
    }
    _grid.BeginStep();
    for (std::uint32_t slot : _dirtySmall) DetectInGrid(slot);
    // Big colliders against every collider that did not meet them above.
    for (std::size_t i = 0; i < _dirtyLarge.size(); ++i) {
        std::uint32_t slot = _dirtyLarge[i];
        for (std::uint32_t s : _active) {
            const Entry& o = _entries[s];
            if (!o.dirty && !Large(o)) TestPair(slot, s);
        }
        for (std::uint32_t l : _large)
            if (!_entries[l].dirty) TestPair(slot, l);
        for (std::size_t j = 0; j < i; ++j) TestPair(slot, _dirtyLarge[j]);
    }
}

void PhysicsWorld::Sweep() {
    for (std::uint32_t slot : _active) {
        Entry& e = _entries[slot];
        if (e.pairs.empty()) continue;
        if (!e.live) {
            e.pairs.clear();
            continue;
        }
        for (std::size_t i = 0; i < e.pairs.size();) {
            PairRecord& r = e.pairs[i];
            if (r.stamp == _step) {
                ++i;
                continue;
            }
            const Entry& o = _entries[r.other];
            bool keep = false;
            if (o.registered && o.generation == r.otherGeneration && o.live) {
                Kind now = KindOf(e, o);
                if (!e.dirty && !o.dirty) {
                    // Neither side moved or changed: the overlap still holds.
                    keep = now == r.kind;
                    if (keep) {
                        r.stamp = _step;
                        if (now == Kind::Trigger)
                            _stays.push_back({slot, e.generation, r.other, o.generation, EventType::TriggerStay, {}});
                    }
                } else if (now == Kind::Trigger && r.kind == Kind::Trigger) {
                    _exits.push_back({slot, e.generation, r.other, o.generation, EventType::TriggerExit, {}});
                }
            }
            if (keep) {
                ++i;
            } else {
                r = e.pairs.back();
                e.pairs.pop_back();
            }
        }
    }
}

// ---- the step --------------------------------------------------------------------------

void PhysicsWorld::Simulate() {
    if (_simulating) {
        Log::Error("Physics: a collision step was started from inside a collision event; it is skipped.");
        return;
    }
    _simulating = true;
    ++_step;
    _dirtySmall.clear();
    _dirtyLarge.clear();
    _enters.clear();
    _stays.clear();
    _exits.clear();
    for (std::uint32_t slot : _active) Refresh(slot);
    Detect();
    Sweep();
    // Exits first, so that a collider that leaves one trigger for another in the same step
    // hears the exit before the enter.
    for (const Event& e : _exits) Deliver(e);
    for (const Event& e : _enters) Deliver(e);
    for (const Event& e : _stays) Deliver(e);
    _simulating = false;
}

bool PhysicsWorld::Participates(std::uint32_t slot, std::uint32_t generation) const {
    const Entry& e = _entries[slot];
    return e.registered && e.generation == generation && !e.collider->destroyPending();
}

void PhysicsWorld::Deliver(const Event& ev) {
    DeliverTo(ev.a, ev.generationA, ev.b, ev.generationB, ev.type, ev.contact);
    Contact flipped{ev.contact.point, -ev.contact.normal};
    DeliverTo(ev.b, ev.generationB, ev.a, ev.generationA, ev.type, flipped);
}

void PhysicsWorld::DeliverTo(std::uint32_t self, std::uint32_t selfGeneration, std::uint32_t other,
                             std::uint32_t otherGeneration, EventType type, const Contact& contact) {
    // Handlers may destroy, disable or move anything, including both sides: everything is
    // looked up again before each call, and nothing is said about a side that has left.
    for (std::size_t i = 0;; ++i) {
        if (!Participates(self, selfGeneration) || !Participates(other, otherGeneration)) return;
        const auto& components = _entries[self].gameObject->components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (c->destroyPending()) continue;
        Collider* otherCollider = _entries[other].collider;
        switch (type) {
            case EventType::TriggerEnter: c->OnTriggerEnter(otherCollider); break;
            case EventType::TriggerStay: c->OnTriggerStay(otherCollider); break;
            case EventType::TriggerExit: c->OnTriggerExit(otherCollider); break;
            case EventType::CollisionEnter: {
                const Entry& o = _entries[other];
                Collision collision{otherCollider, o.gameObject, o.transform, contact.point, contact.normal};
                c->OnCollisionEnter(collision);
                break;
            }
        }
    }
}

// ---- rays ------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask) {
    if (std::isnan(maxDistance) || maxDistance < 0) return false;
    Ray r(ray.origin, ray.direction);
    if (r.direction.sqrMagnitude() < 0.5f || !std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) ||
        !std::isfinite(r.origin.z)) {
        Log::Error("Physics: a ray needs a finite origin and a non-zero direction.");
        return false;
    }
    bool found = false;
    float best = maxDistance;
    for (std::uint32_t slot : _active) {
        const Entry& e = _entries[slot];
        const Collider* c = e.collider;
        if (c->isTrigger || c->destroyPending()) continue;
        int layer = e.gameObject->layer;
        if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
        // The shape of the last step is reused when nothing changed since.
        bool cached = !e.fresh && e.finite && e.transform->changeCount() == e.transformCount && !ParamsChanged(e);
        float distance = 0;
        Vector3 normal;
        bool hitShape;
        if (e.type == Collider::Type::Box) {
            WorldBox box = cached ? e.box : static_cast<const BoxCollider*>(c)->worldBox();
            hitShape = Intersection::RayBox(r, box, distance, normal);
        } else {
            WorldSphere sphere = cached ? e.sphere : static_cast<const SphereCollider*>(c)->worldSphere();
            hitShape = Intersection::RaySphere(r, sphere, distance, normal);
        }
        if (!hitShape || distance > best || (found && distance == best)) continue;
        found = true;
        best = distance;
        hit = {e.collider, e.transform, e.gameObject, r.GetPoint(distance), normal, distance};
    }
    return found;
}

}  // namespace rg
