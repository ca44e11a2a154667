#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BoundsBatch.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Intersection.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rg {

namespace {

// The comparison is exact, with no tolerance. A NaN component never equals itself, so a collider
// with a NaN center counts as changed in every step until the value is replaced.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SameRange(const CellRange& a, const CellRange& b) {
    return a.lo[0] == b.lo[0] && a.lo[1] == b.lo[1] && a.lo[2] == b.lo[2] && a.hi[0] == b.hi[0] && a.hi[1] == b.hi[1] &&
           a.hi[2] == b.hi[2];
}

// Times zero is zero for every finite number and NaN for infinities and NaN.
bool Finite(const Aabb& b) {
    // One infinite bound gives inf * 0 = NaN, which spreads through the whole sum, and NaN == 0 is
    // false; finite bounds sum to zero.
    return (b.min.x * 0 + b.min.y * 0 + b.min.z * 0 + b.max.x * 0 + b.max.y * 0 + b.max.z * 0) == 0;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* world = new PhysicsWorld();  // never destroyed, like the engine
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    // Joining the engine's systems is what gets FixedStep called, and with it Simulate.
    Engine::Get().AddSystem(this);
}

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
        _proxies.push_back({});
        _boxes.emplace_back();
        _spheres.emplace_back();
        _listens.push_back(0);
        _links.emplace_back();
        _held.emplace_back();
        _heldMet.push_back(0);
    }
    Entry& e = _entries[slot];
    e = Entry{};
    e.collider = c;
    e.transform = c->transform();
    e.gameObject = c->gameObject();
    e.type = c->type();
    e.fresh = true;
    _links[slot].activeIndex = static_cast<std::uint32_t>(_active.size());
    Proxy& p = _proxies[slot];
    p.id = slot;
    p.generation += 1;
    p.object = e.gameObject->slot();
    p.flags = Proxy::kRegistered | (e.type == Collider::Type::Sphere ? Proxy::kSphere : 0);
    _active.push_back(slot);
    if (_marked.size() * 64 < _active.size()) _marked.push_back(0);
    _listens[slot] = e.gameObject->contactEvents();
    c->_worldSlot = slot;
    Watch(slot);
    Mark(slot);
}

void PhysicsWorld::Watch(std::uint32_t slot) {
    Transform* t = _entries[slot].transform;
    // Colliders of one object share its transform: the transform names the first, and each
    // names the next.
    _links[slot].nextOnTransform = t->watcher() == this ? t->watchToken() : kNone;
    t->SetWatcher(this, slot);
}

void PhysicsWorld::Unwatch(std::uint32_t slot) {
    Transform* t = _entries[slot].transform;
    const std::uint32_t next = _links[slot].nextOnTransform;
    if (t->watchToken() == slot) {
        if (next == kNone)
            t->SetWatcher(nullptr, 0);
        else
            t->SetWatcher(this, next);
        return;
    }
    for (std::uint32_t s = t->watchToken(); s != kNone; s = _links[s].nextOnTransform)
        if (_links[s].nextOnTransform == slot) {
            _links[s].nextOnTransform = next;
            return;
        }
}

void PhysicsWorld::TransformChanged(std::uint32_t token) {
    for (std::uint32_t s = token; s != kNone; s = _links[s].nextOnTransform) Mark(s);
}

void PhysicsWorld::MarkAll() {
    for (const std::uint32_t slot : _active) Mark(slot);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c || c->_worldSlot == Collider::kNoSlot) return;
    std::uint32_t slot = c->_worldSlot;
    c->_worldSlot = Collider::kNoSlot;
    Entry& e = _entries[slot];
    if (e.binned) _grid.RemoveStatic(slot, e.type == Collider::Type::Sphere, e.range);
    e.binned = false;
    SetLarge(slot, false);
    Unhold(slot);
    Unwatch(slot);
    // The last collider takes its place in the active list, with its mark.
    std::uint32_t last = _active.back();
    std::uint32_t from = _links[last].activeIndex;
    std::uint32_t to = _links[slot].activeIndex;
    std::uint64_t bit = (_marked[from >> 6] >> (from & 63)) & 1;
    _marked[to >> 6] = (_marked[to >> 6] & ~(std::uint64_t(1) << (to & 63))) | (bit << (to & 63));
    _marked[from >> 6] &= ~(std::uint64_t(1) << (from & 63));
    _active[to] = last;
    _links[last].activeIndex = to;
    _active.pop_back();
    _links[slot].activeIndex = kNone;
    e.collider = nullptr;
    e.transform = nullptr;
    e.gameObject = nullptr;
    _proxies[slot].flags = 0;  // its pairs go at the next step, by its generation
    _free.push_back(slot);
}

void PhysicsWorld::SetLarge(std::uint32_t slot, bool large) {
    Entry& e = _entries[slot];
    // Calls that change nothing end here, so the removal below can rely on largeIndex being a real
    // place in the list.
    if (large == Large(slot)) return;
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
        _entries[slot].binned = false;
        if (_entries[slot].finite) UpdateRange(slot, _entries[slot], _proxies[slot]);
    }
    MarkAll();
}

void PhysicsWorld::SetBruteForce(bool on) {
    if (on == _bruteForce) return;
    _bruteForce = on;
    _grid.SetCellSize(_grid.cellSize());
    for (std::uint32_t slot : _active) _entries[slot].binned = false;
    MarkAll();
}

// ---- shapes ----------------------------------------------------------------------------

bool PhysicsWorld::ParamsChanged(const Entry& e) {
    const Collider* c = e.collider;
    if (!Same(c->center(), e.paramCenter)) return true;
    if (e.type == Collider::Type::Box) return !Same(static_cast<const BoxCollider*>(c)->size(), e.paramSize);
    return static_cast<const SphereCollider*>(c)->radius() != e.paramSize.x;
}

void PhysicsWorld::Recompute(std::uint32_t slot, Entry& e, Proxy& p) {
    const Matrix4x4& m = e.transform->localToWorldMatrix();
    e.transformCount = e.transform->changeCount();
    e.paramCenter = e.collider->center();
    if (e.type == Collider::Type::Box) {
        e.paramSize = static_cast<const BoxCollider*>(e.collider)->size();
        _boxes[slot] = Intersection::MakeWorldBox(m, e.paramCenter, e.paramSize);
        p.bounds = Intersection::BoundsOf(_boxes[slot]);
    } else {
        e.paramSize = {static_cast<const SphereCollider*>(e.collider)->radius(), 0, 0};
        // A moving sphere mostly keeps its scale: the square root is taken when it changes.
        float sq = Intersection::MaxScaleSquared(m);
        if (sq != e.scaleSquared) {
            e.scaleSquared = sq;
            e.scale = std::sqrt(sq);
        }
        _spheres[slot] = {m.MultiplyPoint3x4(e.paramCenter), std::fabs(e.paramSize.x) * e.scale};
        p.bounds = Intersection::BoundsOf(_spheres[slot]);
    }
    e.finite = Finite(p.bounds);
    if (!e.finite) {
        SetLarge(slot, false);
        if (!e.warned) {
            e.warned = true;
            Log::Error("Physics: the collider on '" + e.gameObject->name +
                       "' has a position, rotation or size that is not a finite number; it takes no part in "
                       "collisions until that is fixed.");
        }
        return;
    }
    UpdateRange(slot, e, p);
}

void PhysicsWorld::UpdateRange(std::uint32_t slot, Entry& e, Proxy& p) {
    // A swinging pin mostly keeps its cells: comparing is cheaper than working them out.
    if (!_grid.Keeps(p.bounds, e.range)) {
        CellRange r;
        _grid.RangeOf(p.bounds.min, p.bounds.max, r);
        if (!SameRange(r, e.range)) e.cellCount = 0;
        e.range = r;
    }
    for (int k = 0; k < 3; ++k) p.lo[k] = e.range.lo[k];
    bool large = e.range.Exceeds(kMaxCellsPerCollider);
    if (large != (e.largeIndex != kNone)) SetLarge(slot, large);
}

void PhysicsWorld::Refresh(std::uint32_t slot) {
    Entry& e = _entries[slot];
    Proxy& p = _proxies[slot];
    const Collider* c = e.collider;
    std::uint8_t flags = p.flags & ~(Proxy::kDirty | Proxy::kLive | Proxy::kOneCell);
    e.changed = false;
    bool trigger = c->isTrigger();
    bool changed = e.fresh || _bruteForce || trigger != bool(flags & Proxy::kTrigger) ||
                   e.transform->changeCount() != e.transformCount || ParamsChanged(e);
    if (changed) {
        // A switched trigger flag changes the kind of every pair, so they are all tested again.
        e.fresh = false;
        flags = (flags & ~Proxy::kTrigger) | (trigger ? Proxy::kTrigger : 0) | Proxy::kDirty;
        if (e.binned) {
            _grid.RemoveStatic(slot, e.type == Collider::Type::Sphere, e.range);
            e.binned = false;
        }
        Unhold(slot);
        Recompute(slot, e, p);
    }
    bool live = e.finite && !c->destroyPending();
    p.flags = flags | (live ? Proxy::kLive : 0) | (e.range.single() ? Proxy::kOneCell : 0);
    if (!live) {
        // The grid's static lists hold live colliders only, and only a live one keeps its
        // cells for the short path.
        e.cellCount = 0;
        if (e.binned) {
            _grid.RemoveStatic(slot, e.type == Collider::Type::Sphere, e.range);
            e.binned = false;
        }
        return;
    }
    if (changed) {
        if (e.largeIndex != kNone) {
            _dirtyLarge.push_back(slot);
            return;
        }
        _dirtySmall.push_back(slot);
        if (!_bruteForce) AddMoved(slot, e, p);
    } else if (!e.binned && e.largeIndex == kNone && !_bruteForce) {
        if (e.type == Collider::Type::Sphere)
            _grid.AddStatic(p, e.range, _spheres[slot]);
        else
            _grid.AddStatic(p, e.range, _boxes[slot]);
        e.binned = true;
    }
}

void PhysicsWorld::AddMoved(std::uint32_t slot, Entry& e, const Proxy& p) {
    const CellRange& r = e.range;
    if (e.cellEpoch != _grid.epoch() || e.cellCount == 0) {
        if (r.Exceeds(kCachedCells)) {
            e.cellCount = 0;
            _grid.AddDynamic(slot, p.bounds, e.type == Collider::Type::Sphere ? &_spheres[slot] : nullptr, r);
            return;
        }
        // In the order AddDynamic visits them.
        e.cellCount = 0;
        for (std::int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
            for (std::int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
                for (std::int32_t z = r.lo[2]; z <= r.hi[2]; ++z) e.cells[e.cellCount++] = _grid.CellIndex(x, y, z);
        e.cellEpoch = _grid.epoch();
    }
    AddToCachedCells(slot, e, p);
}

void PhysicsWorld::AddToCachedCells(std::uint32_t slot, const Entry& e, const Proxy& p) {
    const WorldSphere* sphere = e.type == Collider::Type::Sphere ? &_spheres[slot] : nullptr;
    for (std::uint32_t k = 0; k < e.cellCount; ++k) _grid.AddDynamicAt(slot, p.bounds, sphere, e.cells[k]);
}

bool PhysicsWorld::MoveSphere(std::uint32_t slot, Entry& e, Proxy& p) {
    // Moved last step too (so not in the static lists), finite, small, and in cached cells.
    if (!e.finite || e.largeIndex != kNone || e.cellEpoch != _grid.epoch() || e.cellCount == 0) return false;
    const Matrix4x4& m = e.transform->localToWorldMatrix();
    if (Intersection::MaxScaleSquared(m) != e.scaleSquared) return false;
    // Same scale and radius: the same world radius.
    WorldSphere s{m.MultiplyPoint3x4(e.paramCenter), _spheres[slot].radius};
    Aabb b = Intersection::BoundsOf(s);
    if (!_grid.Keeps(b, e.range)) return false;
    e.transformCount = e.transform->changeCount();
    _spheres[slot] = s;
    p.bounds = b;
    p.flags |= Proxy::kDirty | Proxy::kLive;
    _dirtySmall.push_back(slot);
    AddToCachedCells(slot, e, p);
    return true;
}

// ---- pairs -----------------------------------------------------------------------------

PhysicsWorld::Kind PhysicsWorld::KindOf(std::uint8_t a, std::uint8_t b) {
    // One trigger side is enough and takes precedence over a sphere: a trigger sphere against a
    // solid box is a Trigger pair. Two solid boxes give None, so they are never recorded.
    if ((a | b) & Proxy::kTrigger) return Kind::Trigger;
    if ((a | b) & Proxy::kSphere) return Kind::Contact;
    return Kind::None;
}

bool PhysicsWorld::Overlap(const Proxy& pa, const Proxy& pb) const {
    // The sphere flag picks the array that holds the slot's current shape. In mixed pairs the
    // sphere is passed first, as SphereBox expects.
    bool sa = pa.flags & Proxy::kSphere;
    bool sb = pb.flags & Proxy::kSphere;
    std::uint32_t a = pa.id;
    std::uint32_t b = pb.id;
    if (sa && sb) return Intersection::SphereSphere(_spheres[a], _spheres[b]);
    if (sa) return Intersection::SphereBox(_spheres[a], _boxes[b]);
    if (sb) return Intersection::SphereBox(_spheres[b], _boxes[a]);
    return Intersection::BoxBox(_boxes[a], _boxes[b]);
}

// Only Contact pairs come here, and those have at least one sphere, so b must be the sphere once
// the first two cases are passed.
Contact PhysicsWorld::ContactOf(std::uint32_t a, std::uint32_t b) const {
    bool sa = _entries[a].type == Collider::Type::Sphere;
    bool sb = _entries[b].type == Collider::Type::Sphere;
    if (sa && sb) return Intersection::SphereSphereContact(_spheres[a], _spheres[b]);
    if (sa) return Intersection::SphereBoxContact(_spheres[a], _boxes[b]);
    Contact c = Intersection::SphereBoxContact(_spheres[b], _boxes[a]);
    // SphereBoxContact points from the box to the sphere, here from a to b, while an event's
    // normal points from b to a. With the sphere resting on top of box a, up becomes down.
    c.normal = -c.normal;
    return c;
}

std::uint32_t PhysicsWorld::Consider(const Proxy& a, const Proxy& b, bool overlapping) {
    if (!(a.flags & b.flags & Proxy::kLive) || a.object == b.object) return kNone;
    Kind kind = KindOf(a.flags, b.flags);
    if (kind == Kind::None || !(overlapping || Overlap(a, b))) return kNone;
    return Found(a, b, kind);
}

void PhysicsWorld::TestPair(std::uint32_t a, std::uint32_t b) {
    const Proxy& pa = _proxies[a];
    const Proxy& pb = _proxies[b];
    // Pairs found outside the grid have had no bounds check yet, so it is made here before the
    // exact test.
    if (pa.bounds.Overlaps(pb.bounds)) Consider(pa, pb, false);
}

std::uint32_t PhysicsWorld::Found(const Proxy& a, const Proxy& b, Kind kind) {
    // A cell's copy of a static proxy carries the same generation as the world's.
    const bool aLow = a.id < b.id;
    std::uint32_t lo = aLow ? a.id : b.id;
    std::uint32_t hi = aLow ? b.id : a.id;
    std::uint32_t loGeneration = aLow ? a.generation : b.generation;
    std::uint32_t hiGeneration = aLow ? b.generation : a.generation;
    PairTable::Pair* record = _pairs.Find(lo, hi);
    const auto index = static_cast<std::uint32_t>(record ? record - _pairs.pairs().data() : _pairs.size());
    if (record && record->generationA == loGeneration && record->generationB == hiGeneration &&
        record->kind == static_cast<std::uint8_t>(kind)) {
        Stays(*record);
        return index;
    }
    // A new pair, or one whose side was replaced or whose kind changed.
    PairTable::Pair fresh{lo,
                          hi,
                          loGeneration,
                          hiGeneration,
                          _step,
                          static_cast<std::uint8_t>(kind),
                          kind == Kind::Trigger && Heard(lo, hi)};
    if (record) {
        // Same sides: the pair keeps its place in their lists.
        record->generationA = loGeneration;
        record->generationB = hiGeneration;
        record->stamp = _step;
        record->kind = fresh.kind;
        record->heard = fresh.heard;
    } else {
        _pairs.Add(fresh);
    }
    if (kind == Kind::Trigger)
        _enters.push_back({lo, loGeneration, hi, hiGeneration, EventType::TriggerEnter, {}});
    else
        _enters.push_back({lo, loGeneration, hi, hiGeneration, EventType::CollisionEnter, ContactOf(lo, hi)});
    return index;
}

inline void PhysicsWorld::MeetBoxes(const Proxy& a, const WorldSphere& s, const UniformGrid::Cell& cell) {
    // Inside one cell, the cell owns every pair of the sphere there.
    const std::vector<Proxy>& boxes = cell.staticBoxes.items;
    const std::uint64_t hits = cell.staticBoxes.shapes.OverlapMask(s);
    std::vector<PairTable::Pair>& pairs = _pairs.pairs();
    const std::uint32_t holder = a.id * kHeldPairs;
    Held& h = _held[a.id];
    if (h.version == cell.version && h.boxes == hits) {
        // Mostly it meets the same boxes as in the last step, and its pairs with them stay.
        // (A held pair goes only in a step that did not meet it, and after such a step the
        // sphere has let go of its pairs or the cell has changed; a box on the sphere's own
        // object makes no pair.)
        _heldMet[a.id] = _step;
        if (h.heard)
            for (std::uint32_t k = 0; k < h.count; ++k) {
                const std::uint32_t index = _pairs.held(holder + k);
                if (index != kNone && pairs[index].heard) Stays(pairs[index]);
            }
        return;
    }
    // It began or ended touching a box, or the cell is another or changed: the pairs that
    // stay are taken from the old holders, the new ones are looked up, and all are held
    // again in the order of the new bits.
    const std::uint64_t kept = h.version == cell.version ? h.boxes : 0;
    std::uint32_t was[kHeldPairs];
    for (std::uint32_t k = 0; k < h.count; ++k) was[k] = _pairs.held(holder + k);
    Unhold(a.id);
    const bool hold = std::popcount(hits) <= int(kHeldPairs);
    std::uint8_t k = 0;
    bool heard = false;
    for (std::uint64_t bits = hits; bits; bits &= bits - 1, ++k) {
        const std::uint64_t bit = bits & (~bits + 1);
        std::uint32_t index = kept & bit ? was[std::popcount(kept & (bit - 1))] : kNone;
        if (index != kNone)
            Stays(pairs[index]);
        else
            index = Consider(a, boxes[std::countr_zero(bits)], true);
        if (hold && index != kNone) {
            _pairs.Hold(index, holder + k);
            heard |= pairs[index].heard;
        }
    }
    if (hold) {
        h = {hits, cell.version, k, heard};
        _heldMet[a.id] = _step;
    }
}

void PhysicsWorld::Unhold(std::uint32_t slot) {
    Held& h = _held[slot];
    for (std::uint32_t k = 0; k < h.count; ++k) _pairs.Release(slot * kHeldPairs + k);
    h = {};
}

void PhysicsWorld::Detect() {
    if (_bruteForce) {
        for (std::size_t i = 0; i < _active.size(); ++i) {
            std::uint32_t a = _active[i];
            if (!(_proxies[a].flags & Proxy::kLive)) continue;
            for (std::size_t j = i + 1; j < _active.size(); ++j) TestPair(a, _active[j]);
        }
        return;
    }
    // Cell by cell: each moved collider against the cell's static ones and against the
    // other moved ones there. A pair that shares several cells is tested only in the cell
    // holding the low corner of the overlap of their cell ranges. A moved sphere is tested
    // exactly against the spheres and boxes of the cell; a moved box meets the bounds first
    // and so takes every pair of a box and a moved sphere.
    for (std::uint32_t index : _grid.touchedCells()) {
        const UniformGrid::Cell& cell = _grid.cellAt(index);
        auto owns = [&](const Proxy& a, const Proxy& b) {
            return std::max(a.lo[0], b.lo[0]) == cell.coord[0] && std::max(a.lo[1], b.lo[1]) == cell.coord[1] &&
                   std::max(a.lo[2], b.lo[2]) == cell.coord[2];
        };
        const std::vector<Proxy>& boxes = cell.staticBoxes.items;
        const std::vector<Proxy>& spheres = cell.staticSpheres.items;
        const std::vector<std::uint32_t>& movedSpheres = cell.dynamicSpheres;
        const std::vector<std::uint32_t>& movedBoxes = cell.dynamicBoxes;
        // The moved spheres' overlaps among themselves are worked out first, in one pass
        // (rows[i]: the later spheres that sphere i overlaps), and met in the same order as
        // the rest.
        std::uint64_t rows[kRows];
        const bool byRows = movedSpheres.size() <= kRows;
        if (byRows) cell.dynamicSphereShapes.OverlapRows(rows);
        for (std::size_t i = 0; i < movedSpheres.size(); ++i) {
            const Proxy& a = _proxies[movedSpheres[i]];
            const WorldSphere& s = _spheres[movedSpheres[i]];
            auto meetSphere = [&](std::size_t k) {
                const Proxy& b = _proxies[movedSpheres[k]];
                if (owns(a, b)) Consider(a, b, true);
            };
            if ((a.flags & Proxy::kOneCell) && boxes.size() <= 64)
                MeetBoxes(a, s, cell);
            else
                cell.staticBoxes.shapes.ForEachOverlap(s, 0, [&](std::size_t k) {
                    if (owns(a, boxes[k])) Consider(a, boxes[k], true);
                });
            cell.staticSpheres.shapes.ForEachOverlap(s, 0, [&](std::size_t k) {
                if (owns(a, spheres[k])) Consider(a, spheres[k], true);
            });
            if (byRows)
                for (std::uint64_t bits = rows[i]; bits; bits &= bits - 1) meetSphere(std::countr_zero(bits));
            else
                cell.dynamicSphereShapes.ForEachOverlap(s, i + 1, meetSphere);
        }
        for (std::size_t i = 0; i < movedBoxes.size(); ++i) {
            const Proxy& a = _proxies[movedBoxes[i]];
            cell.staticBoxes.bounds.ForEachOverlap(a.bounds, 0, [&](std::size_t k) {
                if (owns(a, boxes[k])) Consider(a, boxes[k], false);
            });
            cell.staticSpheres.bounds.ForEachOverlap(a.bounds, 0, [&](std::size_t k) {
                if (owns(a, spheres[k])) Consider(a, spheres[k], false);
            });
            cell.dynamicBoxBounds.ForEachOverlap(a.bounds, i + 1, [&](std::size_t k) {
                const Proxy& b = _proxies[movedBoxes[k]];
                if (owns(a, b)) Consider(a, b, false);
            });
            for (std::uint32_t id : movedSpheres) {
                const Proxy& b = _proxies[id];
                if (a.bounds.Overlaps(b.bounds) && owns(a, b)) Consider(a, b, false);
            }
        }
    }
    // Big colliders against every collider that did not meet them above.
    if (!_large.empty())
        for (std::uint32_t slot : _dirtySmall)
            for (std::uint32_t l : _large) TestPair(slot, l);
    for (std::size_t i = 0; i < _dirtyLarge.size(); ++i) {
        std::uint32_t slot = _dirtyLarge[i];
        for (std::uint32_t s : _active)
            if (!(_proxies[s].flags & Proxy::kDirty) && !Large(s)) TestPair(slot, s);
        for (std::uint32_t l : _large)
            if (!(_proxies[l].flags & Proxy::kDirty)) TestPair(slot, l);
        for (std::size_t j = 0; j < i; ++j) TestPair(slot, _dirtyLarge[j]);
    }
}

bool PhysicsWorld::Heard(std::uint32_t a, std::uint32_t b) const {
    return (_listens[a] | _listens[b]) & Component::kTriggerStay;
}

void PhysicsWorld::RefreshListeners() {
    _listenersSeen = GameObject::contactListenersAdded();
    for (std::uint32_t slot : _active) _listens[slot] = _entries[slot].gameObject->contactEvents();
    // An object that began to listen to stays hears them on its pairs made before.
    for (Held& h : _held) h.heard = false;
    for (PairTable::Pair& r : _pairs.pairs()) {
        if (_entries[r.a].gameObject && _entries[r.b].gameObject)
            r.heard = static_cast<Kind>(r.kind) == Kind::Trigger && Heard(r.a, r.b);
        if (r.holder != kNone) _held[r.holder / kHeldPairs].heard |= r.heard;
    }
}

void PhysicsWorld::Sweep() {
    std::vector<PairTable::Pair>& pairs = _pairs.pairs();
    for (std::size_t i = 0; i < pairs.size();) {
        PairTable::Pair& r = pairs[i];
        if (r.stamp == _step || (r.holder != kNone && _heldMet[r.holder / kHeldPairs] == _step)) {
            ++i;
            continue;
        }
        const Proxy& a = _proxies[r.a];
        const Proxy& b = _proxies[r.b];
        bool keep = false;
        // A side that left (or whose slot went to another collider) ends the pair silently.
        if ((a.flags & b.flags & Proxy::kLive) && a.generation == r.generationA && b.generation == r.generationB) {
            auto was = static_cast<Kind>(r.kind);
            Kind now = KindOf(a.flags, b.flags);
            if (!((a.flags | b.flags) & Proxy::kDirty)) {
                // Neither side moved or changed: the overlap still holds.
                keep = now == was;
                if (keep) {
                    r.stamp = _step;
                    if (r.heard) _stays.push_back({r.a, r.generationA, r.b, r.generationB});
                }
            } else if (now == Kind::Trigger && was == Kind::Trigger) {
                _exits.push_back({r.a, r.generationA, r.b, r.generationB, EventType::TriggerExit, {}});
            }
        }
        if (keep)
            ++i;
        else
            _pairs.RemoveAt(i);
    }
}

// ---- the step --------------------------------------------------------------------------

void PhysicsWorld::Visit(std::uint32_t slot) {
    // Most colliders that changed are spheres rolling on in the same cells: settle those
    // here, the rest in Refresh. Only a marked collider can have changed its fields.
    Entry& e = _entries[slot];
    Proxy& p = _proxies[slot];
    if (_bruteForce || e.fresh || e.changed) {
        Refresh(slot);
    } else if (e.transform->changeCount() == e.transformCount) {
        if (e.binned)
            p.flags = (p.flags & ~Proxy::kDirty) | Proxy::kLive;
        else
            Refresh(slot);
    } else if (e.type != Collider::Type::Sphere || e.fresh || e.binned || !MoveSphere(slot, e, p)) {
        Refresh(slot);
    }
}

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
    _grid.BeginStep();
    if (_listenersSeen != GameObject::contactListenersAdded()) RefreshListeners();
    if (_bruteForce) MarkAll();
    _visited = 0;
    for (std::size_t w = 0; w < _marked.size(); ++w) {
        std::uint64_t bits = _marked[w];
        _marked[w] = 0;
        while (bits) {
            auto i = static_cast<std::size_t>(std::countr_zero(bits));
            bits &= bits - 1;
            Visit(_active[w * 64 + i]);
            ++_visited;
        }
    }
    Detect();
    // What moved is looked at again next step: it stays dynamic while it keeps moving, and
    // settles into the static lists when it stops.
    for (std::uint32_t slot : _dirtySmall) Mark(slot);
    for (std::uint32_t slot : _dirtyLarge) Mark(slot);
    Sweep();
    // Exits first, so that a collider that leaves one trigger for another in the same step
    // hears the exit before the enter.
    for (const Event& e : _exits) Deliver(e);
    for (const Event& e : _enters) Deliver(e);
    for (const Stay& e : _stays) {
        DeliverTo(e.a, e.generationA, e.b, e.generationB, EventType::TriggerStay, {});
        DeliverTo(e.b, e.generationB, e.a, e.generationA, EventType::TriggerStay, {});
    }
    _simulating = false;
}

bool PhysicsWorld::Participates(std::uint32_t slot, std::uint32_t generation) const {
    const Proxy& p = _proxies[slot];
    // The registered flag is read first because an unregistered entry has a null collider.
    return (p.flags & Proxy::kRegistered) && p.generation == generation && !_entries[slot].collider->destroyPending();
}

void PhysicsWorld::Deliver(const Event& ev) {
    DeliverTo(ev.a, ev.generationA, ev.b, ev.generationB, ev.type, ev.contact);
    // Each receiver gets a normal pointing from the other collider towards its own, so the second
    // delivery turns it round.
    Contact flipped{ev.contact.point, -ev.contact.normal};
    DeliverTo(ev.b, ev.generationB, ev.a, ev.generationA, ev.type, flipped);
}

void PhysicsWorld::DeliverTo(std::uint32_t self, std::uint32_t selfGeneration, std::uint32_t other,
                             std::uint32_t otherGeneration, EventType type, const Contact& contact) {
    // Handlers may destroy, disable or move anything, including both sides: after each call
    // everything is looked up again, and nothing is said about a side that has left. An
    // object none of whose components handles the message is passed over at once; so are
    // the object's Transform (always its first component) and the collider itself.
    const Proxy& p = _proxies[self];
    if (!(p.flags & Proxy::kRegistered) || p.generation != selfGeneration) return;
    constexpr std::uint8_t kListeners[] = {Component::kTriggerEnter, Component::kTriggerStay, Component::kTriggerExit,
                                           Component::kCollisionEnter};
    if (_listenersSeen != GameObject::contactListenersAdded()) RefreshListeners();  // a handler added one
    if (!(_listens[self] & kListeners[static_cast<int>(type)])) return;             // nobody to tell
    if (!Participates(self, selfGeneration) || !Participates(other, otherGeneration)) return;
    for (std::size_t i = 1;; ++i) {
        const Entry& e = _entries[self];
        const auto& components = e.gameObject->components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (c == e.collider || c->destroyPending()) continue;
        Collider* otherCollider = _entries[other].collider;
        switch (type) {
            case EventType::TriggerEnter:
                c->OnTriggerEnter(otherCollider);
                break;
            case EventType::TriggerStay:
                c->OnTriggerStay(otherCollider);
                break;
            case EventType::TriggerExit:
                c->OnTriggerExit(otherCollider);
                break;
            case EventType::CollisionEnter: {
                const Entry& o = _entries[other];
                Collision collision{otherCollider, o.gameObject, o.transform, contact.point, contact.normal};
                c->OnCollisionEnter(collision);
                break;
            }
        }
        if (!Participates(self, selfGeneration) || !Participates(other, otherGeneration)) return;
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
        if (c->isTrigger() || c->destroyPending()) continue;
        int layer = e.gameObject->layer;
        if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
        // The shape of the last step is reused when nothing changed since.
        bool cached = !e.fresh && e.finite && e.transform->changeCount() == e.transformCount && !ParamsChanged(e);
        float distance = 0;
        Vector3 normal;
        bool hitShape;
        if (e.type == Collider::Type::Box) {
            WorldBox box = cached ? _boxes[slot] : static_cast<const BoxCollider*>(c)->worldBox();
            hitShape = Intersection::RayBox(r, box, distance, normal);
        } else {
            WorldSphere sphere = cached ? _spheres[slot] : static_cast<const SphereCollider*>(c)->worldSphere();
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
