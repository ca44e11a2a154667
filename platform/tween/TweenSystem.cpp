/*
 * Moves the tweens and sequences of a frame. Slots live in a chunked pool and are reached through
 * a handle's index and generation; the factory functions take one with Alloc, and the setters go
 * through Resolve or Editable, which turn stale handles away. Update walks the active list in
 * creation order, uses up the delay and hands an absolute position to Advance, which calls GoTo: a
 * plain tween captures its start on the first step and applies a value, a sequence plays its items
 * through PlayPass, which calls GoTo for its children. Ending a tween merely marks its slot;
 * Compact returns marked slots to the free list once _depth is back to 0, so callbacks may start,
 * complete or kill tweens in the middle of a walk.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/ClassCast.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {

using Value = TweenSystem::Value;

// A frame may pass through many rounds of a short looping sequence; past this many the
// rounds in between are skipped without their callbacks (a stalled frame must not hang).
constexpr int kMaxRoundsPerStep = 1000;

// A Value is four floats shared by the tween kinds: vectors leave w at 0, quaternions use all four
// and the single-axis kinds use x alone.
Vector3 V3(const Value& v) {
    return {v.x, v.y, v.z};
}
Value FromV3(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}
Quaternion Q(const Value& v) {
    return {v.x, v.y, v.z, v.w};
}
Value FromQ(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

// t is not clamped, so an overshooting ease carries the result past b or before a.
Value Lerp(const Value& a, const Value& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Value Add(const Value& a, const Value& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// Spherical interpolation from a to b along the shorter arc, set up once per tween: the end
// is flipped to a's side and the arc's angle kept, so each frame costs two sines.
struct Arc {
    // The end rotation, negated when needed so that its dot product with the start is not
    // negative.
    Quaternion end;
    float theta = 0;  // 0: so short that a straight blend is as good
    // 1 / sin(theta), set only together with a theta above 0; Slerp does not read it otherwise.
    float invSin = 0;
};

Arc MakeArc(Quaternion a, Quaternion b) {
    // A quaternion and its negation are the same rotation, but a negative dot product means that
    // blending towards b would take the long way round. Negating b picks the short way.
    float d = Quaternion::Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    Arc arc{b};
    // Above this limit the angle is under about 0.032 radians and the division by its sine loses
    // precision. The limit also keeps a dot product that rounding has pushed just over 1 away from
    // acos, which would give NaN.
    if (d < 0.9995f) {
        arc.theta = std::acos(d);
        arc.invSin = 1 / std::sin(arc.theta);
    }
    return arc;
}

// t may leave [0, 1] (overshooting eases).
Quaternion Slerp(Quaternion a, const Arc& arc, float t) {
    const Quaternion& b = arc.end;
    // These straight weights stand when theta is 0; the sine weights below replace them on a
    // longer arc.
    float wa = 1 - t;
    float wb = t;
    if (arc.theta > 0) {
        wa = std::sin(wa * arc.theta) * arc.invSin;
        wb = std::sin(wb * arc.theta) * arc.invSin;
    }
    Quaternion r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    // The straight blend and rounding both leave a length slightly off 1, so the result is
    // normalized. A zero length cannot be normalized and falls back to the start rotation.
    float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return n > 0 ? Quaternion{r.x / n, r.y / n, r.z / n, r.w / n} : a;
}

// The punch's offset at time t in [0, 1], as a fraction of the punch: half swings of a sine,
// those away from the punch scaled by the elasticity, shrinking linearly to 0 at t = 1.
float PunchCurve(float t, float vibrato, float elasticity) {
    // With vibrato 10 and elasticity 0.5, t = 0.05 is the top of the first half swing and gives 1
    // * 0.95 = 0.95; t = 0.15 is the bottom of the second and gives -1 * 0.5 * 0.85 = -0.425.
    if (t <= 0 || t >= 1) return 0;
    float s = std::sin(t * vibrato * 3.14159265358979f);
    if (s < 0) s *= elasticity;
    return s * (1 - t);
}

// Rounds count from 0, so the odd ones are those a Yoyo tween plays backwards.
bool IsOdd(double loop) {
    return (static_cast<long long>(loop) & 1) != 0;
}

// Maps a component to its game object's id, so that tweens on different components of one object
// share one list in _byOwner. A component without an object gives 0; an object that is no
// component gives its own id.
std::uint64_t OwnerIdOf(const Object* o) {
    if (auto* c = ClassCast<const Component>(o)) return c->gameObject() ? c->gameObject()->GetInstanceID() : 0;
    return o->GetInstanceID();
}

}  // namespace

TweenSystem& TweenSystem::Get() {
    static TweenSystem* system = new TweenSystem();  // never destroyed, like the engine it hooks into
    return *system;
}

// The first chunk is made before the system is registered, so slot 0, the reserved one, exists
// from the start.
TweenSystem::TweenSystem() {
    Grow();
    Engine::Get().AddSystem(this);
}

// ---- the pool --------------------------------------------------------------------------

void TweenSystem::Grow() {
    auto base = static_cast<std::uint32_t>(_chunks.size() * kChunkSize);
    // A chunk is a separate array that stays where it is when _chunks grows. Slot references held
    // across a callback therefore remain valid even if the callback makes enough tweens to add a
    // chunk.
    _chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
    // Lowest index on top of the free list; slot 0 is never used, so no handle is valid by default.
    for (std::uint32_t i = kChunkSize; i-- > 0;)
        if (base + i != 0) _free.push_back(base + i);
}

void TweenSystem::SetCapacity(int tweens, int sequences) {
    if (tweens < 0 || sequences < 0) {
        Log::Error("Tweens::SetCapacity: capacities must not be negative (got " + std::to_string(tweens) + ", " +
                   std::to_string(sequences) + ")");
        return;
    }
    // One more than asked for, since slot 0 is not handed out. The pool is only enlarged here; a
    // smaller request than the present size leaves it as it is.
    std::size_t want = static_cast<std::size_t>(tweens) + static_cast<std::size_t>(sequences) + 1;
    while (_chunks.size() * kChunkSize < want) Grow();
    _active.reserve(want);
    _free.reserve(_chunks.size() * kChunkSize);
    // Room for the sequences' items in the slots handed out first.
    int made = 0;
    // Walks the free list from its back, the end Alloc takes from. FreeSlot keeps a slot's Extra,
    // so the reserved room outlives the first use of the slot.
    for (std::size_t k = _free.size(); k-- > 0 && made < sequences; ++made) {
        Slot& s = At(_free[k]);
        if (!s.extra) {
            s.extra = std::make_unique<Extra>();
            s.extra->items.reserve(8);
            s.extra->targets.reserve(4);
        }
    }
}

// Takes a slot and lists it as active. The caller fills it in and builds the handle from the index
// and the generation set here.
std::uint32_t TweenSystem::Alloc(Kind kind) {
    // Killed slots are reclaimed before the pool is enlarged, but not inside a walk, where
    // compacting would shift _active under the loop.
    if (_free.empty() && _needsCompact && _depth == 0) Compact();
    if (_free.empty()) Grow();
    std::uint32_t i = _free.back();
    _free.pop_back();
    Slot& s = At(i);
    // A new generation for the new owner of the slot. On overflow it skips 0, the generation of a
    // default handle.
    if (++s.generation == 0) s.generation = 1;
    s.inUse = true;
    s.kind = kind;
    s.serial = ++_serial;
    s.listed = true;
    _active.push_back(i);
    return i;
}

// Puts a slot back on the free list, its nested tweens first. Compact calls this once no walk is
// running; the nested slots stay allocated until then because the items refer to them by index.
void TweenSystem::FreeSlot(std::uint32_t i) {
    Slot& s = At(i);
    if (s.extra) {
        for (const Item& it : s.extra->items)
            if (it.child) FreeSlot(it.child);
        s.extra->items.clear();
        s.extra->targets.clear();
        // Dropping the functions here releases whatever they captured, instead of keeping it until
        // the slot is used again.
        s.extra->get = nullptr;
        s.extra->set = nullptr;
        s.extra->lastStart = 0;
    }
    // The generation has to survive the reset below: starting again from the default would let an
    // old handle match a later tween in the same slot.
    std::uint32_t generation = s.generation + 1;
    // The Extra is carried across the reset so that its vectors keep their capacity for the next
    // sequence in this slot.
    std::unique_ptr<Extra> extra = std::move(s.extra);
    s = Slot{};
    s.generation = generation;
    s.extra = std::move(extra);
    _free.push_back(i);
}

// Removes killed, freed and nested slots from _active in one pass, moving the others down without
// changing their order. That order is the one in which Update moves tweens.
void TweenSystem::Compact() {
    if (_depth > 0) return;
    _needsCompact = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < _active.size(); ++r) {
        std::uint32_t i = _active[r];
        Slot& s = At(i);
        if (!s.inUse) continue;  // freed above with the sequence it belonged to
        // Tested before killed: a nested tween that was killed must keep its slot while its
        // sequence still has an item pointing at it.
        if (s.nested) {
            s.listed = false;  // its sequence owns it now (and frees it)
            continue;
        }
        if (s.killed) {
            FreeSlot(i);
            continue;
        }
        _active[w++] = i;
    }
    _active.resize(w);
}

// Closes a section opened with ++_depth. Sections nest, for instance when a callback in Update
// calls KillTarget, and the outermost one to close does the pending compaction.
void TweenSystem::Leave() {
    if (--_depth == 0 && _needsCompact) Compact();
}

// Turns a handle into its slot, or null when the handle is stale. The chunk test comes before At
// so that an index beyond the pool is not looked up.
TweenSystem::Slot* TweenSystem::Resolve(const Tween& h) {
    if (h._index == 0 || (h._index >> kChunkBits) >= _chunks.size()) return nullptr;
    Slot& s = At(h._index);
    return s.inUse && !s.killed && s.generation == h._generation ? &s : nullptr;
}

const TweenSystem::Slot* TweenSystem::Resolve(const Tween& h) const {
    return const_cast<TweenSystem*>(this)->Resolve(h);
}

// Resolve for operations that change a tween from outside. A stale handle gives null silently; a
// nested tween gives null with an error, since its sequence has already worked out its timing from
// the child's delay and duration.
TweenSystem::Slot* TweenSystem::Editable(const Tween& h, const char* what) {
    Slot* s = Resolve(h);
    if (!s) return nullptr;
    if (s->nested) {
        Log::Error(std::string("Tween.") + what + ": the tween belongs to a sequence and can no longer be changed");
        return nullptr;
    }
    return s;
}

// Makes the Extra on first use. Value tweens need it for their functions and sequences for their
// items; a transform tween does without.
TweenSystem::Extra& TweenSystem::ExtraOf(Slot& s) {
    if (!s.extra) s.extra = std::make_unique<Extra>();
    return *s.extra;
}

// Puts the slot at the front of its owner's list. The list is linked through the slots themselves,
// with _byOwner holding the head and 0 meaning none, which works because slot 0 is unused. Adding
// slot 9 to an owner whose head is 7 gives 9.next = 7, 7.prev = 9 and head 9.
void TweenSystem::Index(std::uint32_t i) {
    Slot& s = At(i);
    bool added;
    std::uint32_t& head = _byOwner.Emplace(s.ownerId, i, added);
    s.byOwner = {0, added ? 0 : head};
    if (!added) {
        At(head).byOwner.prev = i;
        head = i;
    }
    s.indexed = true;
}

// Takes the slot out of its owner's list, or does nothing if it is in none, so callers need not
// check. Without a previous slot it is the head: the head moves to the next one, or the owner's
// entry goes when the list becomes empty.
void TweenSystem::Unindex(std::uint32_t i) {
    Slot& s = At(i);
    if (!s.indexed) return;
    auto [prev, next] = s.byOwner;
    if (prev)
        At(prev).byOwner.next = next;
    else if (next)
        *_byOwner.Find(s.ownerId) = next;
    else
        _byOwner.Erase(s.ownerId);
    if (next) At(next).byOwner.prev = prev;
    s.indexed = false;
}

void TweenSystem::SetTargetOf(std::uint32_t i, const Object* target) {
    // This comes before the ids change, because Unindex finds the list head through the old
    // ownerId.
    Unindex(i);
    Slot& s = At(i);
    s.target = Ref<Object>(const_cast<Object*>(target));
    // The id is kept as a plain number, so a slot can still tell that it was given a target after
    // that object is gone.
    s.targetId = target ? target->GetInstanceID() : 0;
    s.ownerId = target ? OwnerIdOf(target) : 0;
    // A transform tween checks its own transform anyway when it applies a value.
    s.checkTarget = target && (!s.subject || s.subject.get() != target);
    if (target) Index(i);
}

// ---- making tweens ---------------------------------------------------------------------

namespace {
// Rejects negative, infinite and NaN durations. The 0 used instead makes a tween with a finite
// number of rounds reach its end on its first step.
float CheckDuration(const char* what, float duration) {
    if (std::isfinite(duration) && duration >= 0) return duration;
    Log::Error(std::string("Tweens::") + what + ": the duration must be a number >= 0 (got " +
               std::to_string(duration) + "); using 0");
    return 0;
}
}  // namespace

Tween TweenSystem::NewTransformTween(const char* what, Kind kind, Transform* t, Value end, float duration, int axis) {
    if (!t) {
        Log::Error(std::string("Tweens::") + what + ": no transform given; the tween is not started");
        return {};
    }
    duration = CheckDuration(what, duration);
    std::uint32_t i = Alloc(kind);
    Slot& s = At(i);
    // Set before SetTargetOf, which compares the target with the subject to decide whether the
    // target needs a check of its own.
    s.subject = Ref<Transform>(t);
    SetTargetOf(i, t);
    // Stored as given: for the rotation kinds these are Euler angles until Capture turns them into
    // a quaternion, and for a relative tween an offset until Capture adds the start.
    s.end = end;
    s.duration = duration;
    s.axis = static_cast<std::uint8_t>(axis);
    return {i, s.generation};
}

// Neither function is called here: Capture calls get on the first step and Apply calls set on each
// step. No target is set, so the tween is tied to an object only once SetTarget names one.
Tween TweenSystem::NewValueTween(const char* what, std::function<Value()> get, std::function<void(Value)> set,
                                 Value end, float duration) {
    duration = CheckDuration(what, duration);
    std::uint32_t i = Alloc(Kind::Value);
    Slot& s = At(i);
    Extra& x = ExtraOf(s);
    x.get = std::move(get);
    x.set = std::move(set);
    s.end = end;
    s.duration = duration;
    return {i, s.generation};
}

Tween TweenSystem::NewPunch(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Tween h = NewTransformTween("PunchScale", Kind::PunchScale, t, FromV3(punch), duration);
    // The handle is stale when no transform was given; that error is already logged, so the
    // settings are skipped.
    if (Slot* s = Resolve(h)) {
        if (vibrato < 1) {
            Log::Error("Tweens::PunchScale: vibrato must be at least 1 (got " + std::to_string(vibrato) + ")");
            vibrato = 1;
        }
        // Written as a negated range test so that NaN fails it too. 1.5 becomes 1 and -0.2 becomes
        // 0, while NaN and infinity become 1.
        if (!(elasticity >= 0 && elasticity <= 1)) {
            Log::Error("Tweens::PunchScale: elasticity must lie in [0, 1] (got " + std::to_string(elasticity) + ")");
            elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
        }
        s->param = {static_cast<float>(vibrato), elasticity, 0, 0};
        // PunchCurve already shapes the motion; another ease would distort the spacing of its
        // swings.
        s->ease = Ease::Linear;
    }
    return h;
}

Sequence TweenSystem::NewSequence() {
    std::uint32_t i = Alloc(Kind::Sequence);
    Slot& s = At(i);
    // Made at once even while there are no items, since PlayPass and Rewind use it without a null
    // check.
    ExtraOf(s);
    s.ease = Ease::Linear;
    return {i, s.generation};
}

// ---- handle operations -----------------------------------------------------------------

bool TweenSystem::IsPlaying(const Tween& h) const {
    const Slot* s = Resolve(h);
    // Finish sets ended just before the completion callback, so inside that callback the tween is
    // still active but no longer playing.
    if (!s || s->ended) return false;
    // A nested tween plays while its sequence plays.
    for (const Slot* p = s; p; p = p->nested ? &At(p->parent) : nullptr)
        if (p->paused || p->killed) return false;
    return true;
}

void TweenSystem::SetEase(const Tween& h, Ease e) {
    // A sequence ignores this silently and keeps its linear time.
    if (Slot* s = Editable(h, "SetEase"); s && s->kind != Kind::Sequence) s->ease = e;
}

void TweenSystem::SetLoops(const Tween& h, int loops, LoopType type) {
    Slot* s = Editable(h, "SetLoops");
    if (!s) return;
    // Any negative count is stored as -1 and 0 becomes 1, so later code can take a count that is
    // not negative to be at least 1.
    s->loops = loops < 0 ? -1 : std::max(loops, 1);
    s->loopType = type;
}

void TweenSystem::SetDelay(const Tween& h, float seconds) {
    Slot* s = Editable(h, "SetDelay");
    if (!s) return;
    if (s->captured || s->position > 0) {
        Log::Error("Tween.SetDelay: the tween has already started");
        return;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("Tween.SetDelay: the delay must be a number >= 0 (got " + std::to_string(seconds) + ")");
        return;
    }
    // delay stays as set while delayLeft counts down. Insert compares the two to see whether
    // waiting has begun, and a sequence uses delay to place the child in its own time.
    s->delay = s->delayLeft = seconds;
}

void TweenSystem::SetRelative(const Tween& h, bool relative) {
    Slot* s = Editable(h, "SetRelative");
    if (!s) return;
    // Capture is where the offset becomes an absolute end, so a change after it would have no
    // effect.
    if (s->captured) {
        Log::Error("Tween.SetRelative: the tween has already started");
        return;
    }
    s->relative = relative;
}

void TweenSystem::SetUpdate(const Tween& h, bool unscaled) {
    if (Slot* s = Editable(h, "SetUpdate")) s->unscaled = unscaled;
}

void TweenSystem::SetTarget(const Tween& h, const Object* target) {
    if (Editable(h, "SetTarget")) SetTargetOf(h._index, target);
}

void TweenSystem::SetOnComplete(const Tween& h, std::function<void()> cb) {
    // Resolve rather than Editable: the callback of a nested tween may still be set, as it does
    // not affect the sequence's timing.
    if (Slot* s = Resolve(h)) s->onComplete = std::move(cb);
}

void TweenSystem::SetPaused(const Tween& h, bool paused) {
    if (Slot* s = Editable(h, paused ? "Pause" : "Play")) s->paused = paused;
}

float TweenSystem::Duration(const Tween& h, bool includeLoops) const {
    const Slot* s = Resolve(h);
    if (!s) return 0;
    if (!includeLoops) return s->duration;
    // Three rounds of 0.9 seconds give 2.7.
    return s->loops < 0 ? -1.0f : s->duration * static_cast<float>(s->loops);
}

void TweenSystem::Kill(const Tween& h, bool complete) {
    Slot* s = Resolve(h);
    if (!s) return;
    // Killing is allowed on a nested tween. The complete flag has no effect there, because the
    // sequence alone decides where the child stands.
    if (s->nested) {
        KillSlot(h._index);  // its sequence skips it from now on
        return;
    }
    if (complete) {
        CompleteSlot(h._index);
        return;
    }
    KillSlot(h._index);
}

void TweenSystem::Complete(const Tween& h) {
    if (Slot* s = Editable(h, "Complete")) {
        (void)s;
        CompleteSlot(h._index);
    }
}

// ---- sequences -------------------------------------------------------------------------

void TweenSystem::Insert(const Sequence& seq, double at, const Tween& child, bool join, bool append) {
    const char* what = append ? (join ? "Join" : "Append") : "Insert";
    Slot* s = Resolve(seq);
    if (!s) return;
    auto fail = [&](const std::string& why) { Log::Error(std::string("Sequence.") + what + ": " + why); };
    if (s->nested) return fail("the sequence belongs to another sequence and can no longer be changed");
    if (s->captured) return fail("the sequence has already started");
    // The checks from here on keep a child fresh and owned by one sequence: its slot is freed by
    // that sequence, and its start must not have been read before its turn comes.
    Slot* c = Resolve(child);
    if (!c) return fail("the tween is not active (killed, completed or never made)");
    if (child._index == seq._index) return fail("a sequence cannot contain itself");
    if (c->nested) return fail("the tween already belongs to a sequence");
    if (c->captured || c->position > 0 || c->delayLeft < c->delay)
        return fail("the tween has already started; add tweens to a sequence right after making them");
    if (!std::isfinite(at) || at < 0) {
        fail("the time must be a number >= 0; using 0");
        at = 0;
    }
    // An endless child would give the sequence an infinite duration, with no end for later items
    // to follow.
    if (c->loops < 0) {
        fail("an endless tween cannot be part of a sequence; it plays once");
        c->loops = 1;
    }
    Extra& x = ExtraOf(*s);
    // Append starts at the current end, Join at the start of the item added last. After appending
    // 0.37 and then 0.15 seconds the sequence lasts 0.52, and a tween joined next starts at 0.37.
    double start = append ? (join ? x.lastStart : s->duration) : at;
    Item item;
    item.start = start;
    item.child = child._index;
    auto pos =
        std::upper_bound(x.items.begin(), x.items.end(), start, [](double t, const Item& it) { return t < it.start; });
    // Items stay sorted by start, which lets PlayPass stop at the first one that is not due.
    // upper_bound places a new item behind those with an equal start and so keeps the order of
    // adding.
    x.items.insert(pos, std::move(item));
    x.lastStart = start;
    // The child's delay and all its rounds count. One that ends before the present end leaves the
    // duration unchanged.
    s->duration = std::max(s->duration, static_cast<float>(start + c->delay + FullDuration(*c)));
    c->nested = true;
    c->parent = seq._index;
    // A nested tween refuses Play, so a pause set earlier could not be lifted and would make
    // IsPlaying false for good.
    c->paused = false;
    // The child is still in _active; the next compaction takes it off the list, and until then the
    // nested flag makes Update pass over it.
    _needsCompact = true;
    // The sequence dies with the last of its nested tweens' targets.
    auto addTarget = [&](const Ref<Object>& r) {
        // Empty references and targets already in the list are left out.
        if (r && std::find(x.targets.begin(), x.targets.end(), r) == x.targets.end()) x.targets.push_back(r);
    };
    if (c->targetId) addTarget(c->target);
    if (c->kind == Kind::Sequence && c->extra)
        for (const auto& r : c->extra->targets) addTarget(r);
}

void TweenSystem::InsertInterval(const Sequence& seq, float seconds) {
    Slot* s = Resolve(seq);
    if (!s) return;
    if (s->nested || s->captured) {
        Log::Error("Sequence.AppendInterval: the sequence has already started or belongs to another sequence");
        return;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("Sequence.AppendInterval: the interval must be a number >= 0 (got " + std::to_string(seconds) + ")");
        return;
    }
    // Only the end moves. An Append comes after the pause, while a Join still starts with the item
    // added last.
    s->duration += seconds;
}

void TweenSystem::InsertCallback(const Sequence& seq, double at, bool append, std::function<void()> cb) {
    const char* what = append ? "Sequence.AppendCallback: " : "Sequence.InsertCallback: ";
    Slot* s = Resolve(seq);
    if (!s) return;
    if (s->nested || s->captured) {
        Log::Error(std::string(what) + "the sequence has already started or belongs to another sequence");
        return;
    }
    if (!cb) {
        Log::Error(std::string(what) + "no callback given");
        return;
    }
    if (!append && (!std::isfinite(at) || at < 0)) {
        Log::Error(std::string(what) + "the time must be a number >= 0; using 0");
        at = 0;
    }
    // A callback is an item without a child (index 0). It takes no time itself, but one inserted
    // beyond the end lengthens the sequence up to its own start.
    Extra& x = ExtraOf(*s);
    double start = append ? s->duration : at;
    Item item;
    item.start = start;
    item.callback = std::move(cb);
    auto pos =
        std::upper_bound(x.items.begin(), x.items.end(), start, [](double t, const Item& it) { return t < it.start; });
    x.items.insert(pos, std::move(item));
    x.lastStart = start;
    s->duration = std::max(s->duration, static_cast<float>(start));
}

// ---- moving tweens ---------------------------------------------------------------------

double TweenSystem::FullDuration(const Slot& s) {
    // Infinity lets callers clamp a position against the full length without treating endless
    // tweens separately.
    if (s.loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(s.duration) * s.loops;
}

// A sequence with recorded targets lives as long as one of them does; one without, such as a
// sequence of callbacks alone, is not ended by this test. A transform tween driving its own target
// passes here and is caught by Capture or Apply.
bool TweenSystem::TargetsAlive(Slot& s) const {
    if (s.checkTarget && !s.target) return false;
    if (s.kind == Kind::Sequence && s.extra && !s.extra->targets.empty()) {
        for (const auto& r : s.extra->targets)
            if (r) return true;
        return false;
    }
    return true;
}

// Reads the start value (and makes a relative end absolute). False when the target is gone.
bool TweenSystem::Capture(Slot& s) {
    if (s.kind == Kind::Value) {
        if (s.checkTarget && !s.target) return false;
        // Read on the first step, after the delay, so the tween starts from the value current at
        // that moment.
        s.start = s.extra->get();
        if (s.relative) s.end = Add(s.start, s.end);
        s.captured = true;
        return true;
    }
    Transform* t = s.subject.get();
    if (!t) return false;
    switch (s.kind) {
        case Kind::Position:
            s.start = FromV3(t->position());
            break;
        case Kind::LocalPosition:
            s.start = FromV3(t->localPosition());
            break;
        case Kind::PositionAxis:
            s.start.x = t->position()[s.axis];
            break;
        case Kind::LocalPositionAxis:
            s.start.x = t->localPosition()[s.axis];
            break;
        case Kind::LocalScale:
        case Kind::PunchScale:
            s.start = FromV3(t->localScale());
            break;
        case Kind::Rotation:
        case Kind::LocalRotation: {
            Quaternion q = s.kind == Kind::Rotation ? t->rotation() : t->localRotation();
            Vector3 euler = V3(s.end);
            // The offset is added to the Euler angles the transform has now, before the conversion
            // to a quaternion.
            if (s.relative) euler += q.eulerAngles();
            Quaternion end = Quaternion::Euler(euler);
            Arc arc = MakeArc(q, end);
            s.start = FromQ(q);
            s.end = FromQ(end);
            // Both forms of the end are kept: param holds the one on the start's side for
            // blending, end the unflipped one for the last value.
            s.param = FromQ(arc.end);
            s.arcTheta = arc.theta;
            s.arcInvSin = arc.invSin;
            // Returns here because the relative offset is already included; the general step below
            // would add it a second time, to quaternion components.
            s.captured = true;
            return true;
        }
        default:
            break;
    }
    // A punch is an offset from the start scale by nature, so adding the start would count it
    // twice.
    if (s.relative && s.kind != Kind::PunchScale) s.end = Add(s.start, s.end);
    s.captured = true;
    return true;
}

// Sets the value at the eased fraction. False when the target is gone.
bool TweenSystem::Apply(Slot& s, float eased, float fraction) {
    if (s.kind == Kind::Value) {
        if (s.checkTarget && !s.target) return false;
        s.extra->set(Lerp(s.start, s.end, eased));
        return true;
    }
    Transform* t = s.subject.get();
    if (!t) return false;
    switch (s.kind) {
        case Kind::Position:
            t->SetPosition(V3(Lerp(s.start, s.end, eased)));
            break;
        case Kind::LocalPosition:
            t->SetLocalPosition(V3(Lerp(s.start, s.end, eased)));
            break;
        case Kind::PositionAxis: {
            // The position is read again on each step and one axis replaced, so another tween or
            // game code can move the other axes meanwhile.
            Vector3 p = t->position();
            p[s.axis] = s.start.x + (s.end.x - s.start.x) * eased;
            t->SetPosition(p);
            break;
        }
        case Kind::LocalPositionAxis: {
            Vector3 p = t->localPosition();
            p[s.axis] = s.start.x + (s.end.x - s.start.x) * eased;
            t->SetLocalPosition(p);
            break;
        }
        case Kind::Rotation:
        case Kind::LocalRotation: {
            // The exact end at the end (not the flipped one), so the Euler angles read back as set.
            Quaternion q = eased == 1 ? Q(s.end) : Slerp(Q(s.start), {Q(s.param), s.arcTheta, s.arcInvSin}, eased);
            if (s.kind == Kind::Rotation)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            break;
        }
        case Kind::LocalScale:
            t->SetLocalScale(V3(Lerp(s.start, s.end, eased)));
            break;
        case Kind::PunchScale: {
            // At the end the offset is exactly 0 whatever the ease returns, which leaves the start
            // scale unchanged.
            float k = fraction >= 1 ? 0 : PunchCurve(eased, s.param.x, s.param.y);
            t->SetLocalScale(V3(s.start) + V3(s.end) * k);
            break;
        }
        default:
            break;
    }
    return true;
}

// Moves a tween to an absolute time, counted from the end of its delay across all rounds.
// Sequences use this to place children forwards or backwards. The result tells the caller whether
// the tween goes on, has reached its end or has lost its target; ending it is left to the caller.
TweenSystem::Step TweenSystem::GoTo(std::uint32_t i, double pos, bool fire) {
    Slot& s = At(i);
    if (s.kind == Kind::Sequence) return GoToSequence(i, pos, fire);
    if (!s.captured && !Capture(s)) return Step::Gone;
    double full = FullDuration(s);
    pos = std::clamp(pos, 0.0, full);
    bool ended = s.loops >= 0 && pos >= full;
    // Stands for a zero duration, which has no fraction to work out and shows the end value.
    float fraction = 1;
    if (s.duration > 0) {
        double loop = std::floor(pos / s.duration);
        double local = pos - loop * s.duration;
        // With 3 rounds of 2 seconds, position 5 is round 2 at 1 second, a fraction of 0.5.
        // Position 6 would come out as the start of a fourth round, so it is taken as the end of
        // round 2. With 2 Yoyo rounds the last one is odd and the tween ends on its start value.
        if (ended) {
            loop = s.loops - 1;
            local = s.duration;
        }
        fraction = static_cast<float>(std::clamp(local / s.duration, 0.0, 1.0));
        if (s.loopType == LoopType::Yoyo && IsOdd(loop)) fraction = 1 - fraction;
    }
    s.position = pos;
    if (!Apply(s, EvaluateEase(s.ease, fraction), fraction)) return Step::Gone;
    return ended ? Step::Ended : Step::Running;
}

// Plays one round of a sequence between two of its own times; going forward, items due at
// `to` run and those at `from` only when includeFrom is set (the first frame of a round).
// False when a callback killed the sequence.
bool TweenSystem::PlayPass(std::uint32_t i, double from, double to, bool includeFrom, bool fire) {
    // The items never change once the sequence runs, and slots never move.
    const Slot& self = At(i);
    const std::vector<Item>& items = self.extra->items;
    // Moves one child and deals with the outcome. The slot is checked again after GoTo, since a
    // setter or callback may have killed the child. A child whose target is gone is killed alone
    // and the sequence carries on.
    auto advanceChild = [&](const Item& it, Slot& c, double local) {
        Step r = GoTo(it.child, local, fire);
        if (c.killed) return;
        if (r == Step::Gone) {
            KillSlot(it.child);
        } else if (r == Step::Ended) {
            // passDone makes the completion callback run once per pass although the child may be
            // put at its end again. It is cleared when the child moves off its end or Rewind puts
            // it back.
            if (!c.passDone) {
                c.passDone = true;
                if (fire && c.onComplete) c.onComplete();
            }
        } else {
            c.passDone = false;
        }
    };
    if (to >= from) {
        for (const Item& it : items) {
            // Checked before each item because the callback of the one before may have killed the
            // sequence.
            if (self.killed) return false;
            if (it.start > to) break;
            if (!it.child) {
                // Due times are those after from, up to and including to. A callback at 0.5 runs
                // in the step from 0.48 to 0.5 and not again in the step from 0.5 to 0.52. At the
                // start of a round includeFrom adds the items at time 0.
                bool due = it.start > from || (includeFrom && it.start >= from);
                if (due && fire) it.callback();
                continue;
            }
            Slot& c = At(it.child);
            if (c.killed) continue;
            double local = to - it.start - c.delay;
            // The child's own delay is not over, so its start value is not read yet.
            if (local < 0) continue;
            double full = FullDuration(c);
            // A step that jumps past the child's end still places it exactly on its end value.
            local = std::min(local, full);
            // Nothing to do for a child already in place. One standing at its end without passDone
            // still goes on, so that its completion is recorded.
            if (c.captured && c.position == local && (c.passDone || local < full)) continue;
            advanceChild(it, c, local);
        }
    } else {
        // Backwards the items run last to first, so where two of them drive the same property the
        // earlier one has the final say, as it had at that time.
        for (std::size_t k = items.size(); k-- > 0;) {
            if (self.killed) return false;
            const Item& it = items[k];
            if (it.start > from) continue;
            if (!it.child) {
                bool due = it.start >= to && (it.start < from || (includeFrom && it.start <= from));
                if (due && fire) it.callback();
                continue;
            }
            Slot& c = At(it.child);
            // A child that has not started has changed nothing, so there is nothing to play back.
            if (c.killed || !c.captured) continue;
            double local = std::clamp(to - it.start - c.delay, 0.0, FullDuration(c));
            if (c.position == local) continue;
            advanceChild(it, c, local);
        }
    }
    return !self.killed;
}

// Puts every started item of a sequence back to its start, last item first, without callbacks.
void TweenSystem::Rewind(std::uint32_t i) {
    const std::vector<Item>& items = At(i).extra->items;
    for (std::size_t k = items.size(); k-- > 0;) {
        const Item& it = items[k];
        if (!it.child) continue;
        Slot& c = At(it.child);
        if (c.killed || !c.captured) continue;
        // Lets the child's completion callback run again in the next round.
        c.passDone = false;
        // A nested sequence is rewound through its own items and then marked as not started, so
        // that its next pass includes the callbacks at its time 0.
        if (c.kind == Kind::Sequence) {
            Rewind(it.child);
            c.position = 0;
            c.captured = false;
            continue;
        }
        // A plain tween stays captured: the start value read in the first round serves the later
        // ones too.
        if (GoTo(it.child, 0, false) == Step::Gone) KillSlot(it.child);
    }
}

TweenSystem::Step TweenSystem::GoToSequence(std::uint32_t i, double pos, bool fire) {
    // For a sequence, captured means that it has started; there is no start value to read. It is
    // set before items run, so a callback that tries to add to the sequence is refused and the
    // item list cannot change during a pass.
    Slot& s = At(i);
    const double d = s.duration;
    const bool yoyo = s.loopType == LoopType::Yoyo;
    if (d <= 0) {
        // Everything happens at one instant: each call plays the rounds (one when endless).
        int rounds = s.loops < 0 ? 1 : s.loops;
        for (int r = 0; r < rounds; ++r) {
            // From the second play on, the children have to go back to their starts first.
            if (r > 0 || s.captured) Rewind(i);
            s.captured = true;
            if (!PlayPass(i, 0, 0, true, fire)) return Step::Running;
        }
        s.position = pos;
        return s.loops < 0 ? Step::Running : Step::Ended;
    }
    if (s.captured && pos > s.position && pos < d && s.loops != 0) {
        // On through the first round, the frame step of most sequences: the general path
        // below comes to the same pass.
        if (PlayPass(i, s.position, pos, false, fire)) s.position = pos;
        return Step::Running;
    }
    const double full = FullDuration(s);
    pos = std::clamp(pos, 0.0, full);
    // Splits a time into a round and the time within it. With d = 2 and 3 rounds, 4 is the start
    // of round 2, while 6 is the end of round 2 and not the start of a round 3.
    auto split = [&](double p, double& loop, double& local) {
        if (s.loops >= 0 && p >= full) {
            loop = s.loops - 1;
            local = d;
            return;
        }
        loop = std::floor(p / d);
        local = p - loop * d;
    };
    // Converts to the time on the item list, which runs backwards in odd Yoyo rounds: with d = 2,
    // 0.5 seconds into round 1 is 1.5.
    auto timeIn = [&](double loop, double local) { return yoyo && IsOdd(loop) ? d - local : local; };

    double curLoop = 0;
    double curLocal = 0;
    // The very first step has to take in the items at time 0.
    bool includeFrom = !s.captured;
    if (s.captured) split(s.position, curLoop, curLocal);
    s.captured = true;
    double newLoop;
    double newLocal;
    split(pos, newLoop, newLocal);

    if (newLoop < curLoop || (newLoop == curLoop && newLocal < curLocal)) {
        // Backwards in time: a parent sequence rewinds or plays back through this one.
        if (newLoop == curLoop) {
            // Within one round the items can be played straight between the two times, callbacks
            // included.
            if (PlayPass(i, timeIn(curLoop, curLocal), timeIn(newLoop, newLocal), false, fire)) s.position = pos;
            return Step::Running;
        }
        // Going back to an earlier round starts over from the beginning and replays up to the new
        // time, with callbacks off since this only restores the state.
        Rewind(i);
        curLoop = curLocal = 0;
        includeFrom = true;
        fire = false;
    }
    int rounds = 0;
    // Plays each crossed round to its end, so that no callback is lost in a long frame. With d = 1
    // and Restart, going from 0.9 to 2.1 plays 0.9 to 1, then 0 to 1, and the pass after the loop
    // plays 0 to 0.1.
    while (curLoop < newLoop) {
        if (!PlayPass(i, timeIn(curLoop, curLocal), timeIn(curLoop, d), includeFrom, fire)) return Step::Running;
        curLoop += 1;
        curLocal = 0;
        // A Yoyo round begins where the last one ended, so nothing is rewound, and the items at
        // the turning point are not included again.
        if (!yoyo) Rewind(i);
        includeFrom = !yoyo;
        if (++rounds >= kMaxRoundsPerStep && curLoop < newLoop) {
            // Skip the rounds in between; the last one plays from its start.
            Rewind(i);
            curLoop = newLoop;
            includeFrom = true;
        }
    }
    if (!PlayPass(i, timeIn(curLoop, curLocal), timeIn(newLoop, newLocal), includeFrom, fire)) return Step::Running;
    s.position = pos;
    return s.loops >= 0 && pos >= full ? Step::Ended : Step::Running;
}

// One frame step of a top-level tween. busy is set during it so that Complete() called from one of
// the tween's own callbacks is noted and carried out here, instead of starting a second GoTo
// inside the first.
void TweenSystem::Advance(std::uint32_t i, double pos) {
    Slot& s = At(i);
    s.busy = true;
    Step r = GoTo(i, pos, true);
    s.busy = false;
    // A callback may have killed the tween during the step; then there is nothing left to finish.
    if (s.killed) return;
    if (r == Step::Gone) {
        KillSlot(i);
    } else if (s.completeRequested) {
        CompleteSlot(i);
    } else if (r == Step::Ended) {
        Finish(i);
    }
}

void TweenSystem::Finish(std::uint32_t i) {
    Slot& s = At(i);
    // Set before the callback, so that a Complete() from inside it returns at once and the
    // callback cannot run twice.
    s.ended = true;
    // Moved to a local so that the function being run stays intact even if it sets a new
    // completion callback on its own tween. The slot is killed after the call, so the handle still
    // works inside.
    std::function<void()> cb = std::move(s.onComplete);
    s.onComplete = nullptr;
    if (cb) cb();
    KillSlot(i);
}

void TweenSystem::CompleteSlot(std::uint32_t i) {
    Slot& s = At(i);
    if (s.killed || s.ended || s.nested) return;
    if (s.busy) {
        s.completeRequested = true;  // finished when its running step returns
        return;
    }
    // Keeps the slot from being freed and reused while s is in use, also when Complete() is called
    // outside Update.
    ++_depth;
    if (!TargetsAlive(s)) {
        KillSlot(i);
    } else {
        if (s.loops < 0) {
            // An endless tween ends with its current forward round: it becomes one of that many rounds.
            double loop = s.duration > 0 ? std::floor(s.position / s.duration) : 0;
            // With rounds of 1 second and position 1.4, a Yoyo tween is on its way back; loop goes
            // from 1 to 2, loops becomes 3 and it ends at 3, the end of a forward round. A Restart
            // tween at 1.4 gets 2 rounds and ends at 2.
            if (s.loopType == LoopType::Yoyo && IsOdd(loop)) loop += 1;
            s.loops = static_cast<int>(std::min(loop + 1, double(std::numeric_limits<int>::max())));
        }
        double end = FullDuration(s);
        // Completing skips whatever is left of the delay.
        s.delayLeft = 0;
        s.busy = true;
        Step r = GoTo(i, end, true);
        s.busy = false;
        if (!s.killed) {
            if (r == Step::Gone)
                KillSlot(i);
            else
                Finish(i);
        }
    }
    Leave();
}

// Marks a tween and everything nested in it as dead without freeing a slot, which makes it usable
// in the middle of a walk. The new generation turns handles stale at once. A second call does
// nothing, so callers need not know whether a callback got there first.
void TweenSystem::KillSlot(std::uint32_t i) {
    Slot& s = At(i);
    if (s.killed || !s.inUse) return;
    s.killed = true;
    if (++s.generation == 0) s.generation = 1;
    Unindex(i);
    if (s.kind == Kind::Sequence && s.extra)
        for (const Item& it : s.extra->items)
            if (it.child) KillSlot(it.child);
    // A nested slot already off the active list needs no compaction of its own; it is freed with
    // its sequence.
    if (s.listed) _needsCompact = true;
}

// ---- many at once ----------------------------------------------------------------------

int TweenSystem::KillTarget(const Object* target, bool complete) {
    if (!target) {
        Log::Warning("Tweens::Kill: no target given (already destroyed?); nothing killed");
        return 0;
    }
    std::uint64_t id = target->GetInstanceID();
    // A game object or its transform stands for the whole object and matches the tweens of its
    // components too. Any other target matches just the tweens set to it.
    bool wide = dynamic_cast<const GameObject*>(target) || dynamic_cast<const Transform*>(target);
    std::uint64_t owner = OwnerIdOf(target);
    auto matches = [&](const Slot& s) { return s.targetId && (s.targetId == id || (wide && s.ownerId == owner)); };
    // The live tweens of the target (or of any part of its object), in the order they were made.
    const std::size_t base = _killing.size();
    if (const std::uint32_t* head = _byOwner.Find(owner))
        for (std::uint32_t i = *head; i; i = At(i).byOwner.next)
            if (matches(At(i))) _killing.push_back(i);
    // The owner's list has the newest first, and SetTarget moves a tween to the front, so the
    // order of making is restored from the serials.
    std::sort(_killing.begin() + base, _killing.end(),
              [this](std::uint32_t a, std::uint32_t b) { return At(a).serial < At(b).serial; });
    ++_depth;
    int n = 0;
    // _killing is shared with calls made from completion callbacks: each uses the part above its
    // own base and cuts it off again. Access is by index because such a call may reallocate the
    // vector.
    for (std::size_t k = base, count = _killing.size(); k < count; ++k) {
        std::uint32_t i = _killing[k];
        Slot& s = At(i);
        if (s.killed || !matches(s)) continue;  // a completion callback may have got there first
        // A tween inside a sequence of the same target goes with that sequence.
        bool inMatchingSequence = false;
        // Climbs through the enclosing sequences until one matches or the outermost is reached.
        for (const Slot* p = &s; p->nested && !inMatchingSequence; p = &At(p->parent))
            inMatchingSequence = matches(At(p->parent));
        if (inMatchingSequence) continue;
        ++n;
        if (complete && !s.nested)
            CompleteSlot(i);
        else
            KillSlot(i);  // a sequence skips its killed tweens from now on
    }
    _killing.resize(base);
    Leave();
    return n;
}

// Uses the matching rule of KillTarget. Paused tweens, those still in their delay and those nested
// in a sequence count as well.
bool TweenSystem::HasTarget(const Object* target) const {
    if (!target) return false;
    const std::uint64_t id = target->GetInstanceID();
    const bool wide = dynamic_cast<const GameObject*>(target) || dynamic_cast<const Transform*>(target);
    const std::uint64_t owner = OwnerIdOf(target);
    if (const std::uint32_t* head = _byOwner.Find(owner))
        for (std::uint32_t i = *head; i; i = At(i).byOwner.next) {
            const Slot& s = At(i);
            if (!s.killed && s.targetId && (s.targetId == id || (wide && s.ownerId == owner))) return true;
        }
    return false;
}

int TweenSystem::KillAll(bool complete) {
    ++_depth;
    int n = 0;
    // The count is fixed before the loop, so tweens started by completion callbacks are left
    // running. Nested tweens go with their sequence and are not counted.
    for (std::size_t k = 0, count = _active.size(); k < count; ++k) {
        std::uint32_t i = _active[k];
        Slot& s = At(i);
        if (s.killed || s.nested) continue;
        ++n;
        if (complete)
            CompleteSlot(i);
        else
            KillSlot(i);
    }
    Leave();
    return n;
}

// Killed and newly nested slots stay in _active until the next compaction, so they are filtered
// out here. Paused and delayed tweens are counted.
int TweenSystem::activeCount() const {
    int n = 0;
    for (std::uint32_t i : _active) {
        const Slot& s = At(i);
        n += !s.killed && !s.nested;
    }
    return n;
}

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    if (_depth == 0 && _needsCompact) Compact();
    ++_depth;
    // Tweens started by callbacks during this step wait for the next frame.
    for (std::size_t k = 0, count = _active.size(); k < count; ++k) {
        std::uint32_t i = _active[k];
        Slot& s = At(i);
        if (s.killed || s.nested || s.paused) continue;
        float dt = s.unscaled ? unscaledDeltaTime : deltaTime;
        // With a scaled time step of 0 the scaled tweens wait here, while those on unscaled time
        // go on.
        if (!(dt > 0)) continue;
        // Comes before the delay, so a tween whose checked target dies while it waits is dropped
        // without having started.
        if (!TargetsAlive(s)) {
            KillSlot(i);
            continue;
        }
        if (s.delayLeft > 0) {
            s.delayLeft -= dt;
            if (s.delayLeft > 0) continue;
            // The part of the frame beyond the delay goes into the first round: with 0.010 left
            // and a step of 0.016 the tween starts 0.006 in.
            dt = -s.delayLeft;
            s.delayLeft = 0;
        }
        Advance(i, s.position + dt);
    }
    Leave();
}

void TweenSystem::AfterUpdate() {
    Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenSystem::OnReset() {
    // Every object is gone: drop every tween without callbacks.
    ++_depth;
    for (std::uint32_t i : _active) KillSlot(i);
    Leave();
}

}  // namespace rg
