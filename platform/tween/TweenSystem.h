#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/IdMap.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace rg {

// The tween engine behind Tweens, Tween and Sequence: a pool of tween slots, the list of
// free-running tweens in creation order, and the frame step.
//
// Slots live in fixed chunks, so a slot never moves while callbacks start new tweens. A
// killed slot is stale at once (its generation changes) but it is only recycled when no
// tween code is on the stack, so code walking a sequence never sees its slots reused.
class TweenSystem final : public EngineSystem {
public:
    // What a tween drives.
    enum class Kind : std::uint8_t {
        Position,
        LocalPosition,
        PositionAxis,
        LocalPositionAxis,
        Rotation,
        LocalRotation,
        LocalScale,
        PunchScale,
        Value,  // a getter and a setter (floats, vectors, colours)
        Sequence,
    };

    // Four floats: a vector, a colour, or a rotation as a quaternion.
    struct Value {
        float x = 0, y = 0, z = 0, w = 0;
    };

    static TweenSystem& Get();

    // Makes a free-running tween of a transform; end is the end value (Euler angles for rotations).
    Tween NewTransformTween(const char* what, Kind kind, Transform* t, Value end, float duration, int axis = 0);
    Tween NewValueTween(const char* what, std::function<Value()> get, std::function<void(Value)> set, Value end,
                        float duration);
    Tween NewPunch(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity);
    Sequence NewSequence();

    // Handle operations.
    bool IsActive(const Tween& h) const { return Resolve(h) != nullptr; }
    bool IsPlaying(const Tween& h) const;
    void SetEase(const Tween& h, Ease e);
    void SetLoops(const Tween& h, int loops, LoopType type);
    void SetDelay(const Tween& h, float seconds);
    void SetRelative(const Tween& h, bool relative);
    void SetUpdate(const Tween& h, bool unscaled);
    void SetTarget(const Tween& h, const Object* target);
    void SetOnComplete(const Tween& h, std::function<void()> cb);
    void Kill(const Tween& h, bool complete);
    void Complete(const Tween& h);
    void SetPaused(const Tween& h, bool paused);
    float Duration(const Tween& h, bool includeLoops) const;

    // Sequence building.
    void Insert(const Sequence& seq, double at, const Tween& child, bool join, bool append);
    void InsertInterval(const Sequence& seq, float seconds);
    void InsertCallback(const Sequence& seq, double at, bool append, std::function<void()> cb);

    int KillTarget(const Object* target, bool complete);
    bool HasTarget(const Object* target) const;
    int KillAll(bool complete);
    void SetCapacity(int tweens, int sequences);
    int capacity() const { return static_cast<int>(_chunks.size() * kChunkSize) - 1; }
    int activeCount() const;

    void Update(float deltaTime, float unscaledDeltaTime);

    void AfterUpdate() override;
    void OnReset() override;

private:
    // How far a tween got when it was moved to a new position.
    enum class Step { Running, Ended, Gone };

    struct Item {
        double start = 0;
        std::uint32_t child = 0;  // 0: a callback
        std::function<void()> callback;
    };

    // The parts only sequences and getter/setter tweens use; kept across reuse of the slot.
    struct Extra {
        std::function<Value()> get;
        std::function<void(Value)> set;
        std::vector<Item> items;           // sorted by start time, ties in the order added
        std::vector<Ref<Object>> targets;  // the targets of the nested tweens
        double lastStart = 0;
    };

    // A slot's place in the list of the live tweens whose targets share a GameObject.
    struct Links {
        std::uint32_t prev = 0, next = 0;
    };

    struct Slot {
        std::uint32_t generation = 0;
        Kind kind = Kind::Value;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        std::uint8_t axis = 0;
        bool inUse = false;
        bool killed = false;
        bool nested = false;  // belongs to a sequence
        bool listed = false;  // in _active
        bool paused = false;
        bool captured = false;  // start value read (tweens) / first frame played (sequences)
        bool relative = false;
        bool unscaled = false;
        bool busy = false;  // being moved right now
        bool completeRequested = false;
        bool ended = false;     // its completion callback is running
        bool passDone = false;  // inside a sequence: its end was reached in this round
        bool checkTarget = false;
        bool indexed = false;  // in its owner's list
        int loops = 1;
        std::uint32_t parent = 0;  // the sequence it belongs to
        float duration = 0;
        float delay = 0;
        float delayLeft = 0;
        double position = 0;  // seconds from the start, delay excluded, loops included
        Ref<Transform> subject;
        Ref<Object> target;
        std::uint64_t targetId = 0;
        std::uint64_t ownerId = 0;  // the GameObject of the target
        std::uint64_t serial = 0;   // order of making, as in _active
        Links byOwner;
        Value start, end;
        Value param;  // punch: vibrato, elasticity; rotation: the end on the start's side of the sphere
        float arcTheta = 0, arcInvSin = 0;  // rotation: the arc's angle and 1 / its sine
        std::function<void()> onComplete;
        std::unique_ptr<Extra> extra;
    };

    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    TweenSystem();

    Slot& At(std::uint32_t i) { return _chunks[i >> kChunkBits][i & (kChunkSize - 1)]; }
    const Slot& At(std::uint32_t i) const { return _chunks[i >> kChunkBits][i & (kChunkSize - 1)]; }
    Slot* Resolve(const Tween& h);
    const Slot* Resolve(const Tween& h) const;
    // A handle's slot that may still be changed (free-running, not started); logs otherwise.
    Slot* Editable(const Tween& h, const char* what);
    std::uint32_t Alloc(Kind kind);
    void Grow();
    void SetTargetOf(std::uint32_t i, const Object* target);
    void Index(std::uint32_t i);
    void Unindex(std::uint32_t i);
    Extra& ExtraOf(Slot& s);

    static double FullDuration(const Slot& s);
    bool TargetsAlive(Slot& s) const;
    bool Capture(Slot& s);
    bool Apply(Slot& s, float eased, float fraction);
    Step GoTo(std::uint32_t i, double pos, bool fire);
    Step GoToSequence(std::uint32_t i, double pos, bool fire);
    bool PlayPass(std::uint32_t i, double from, double to, bool includeFrom, bool fire);
    void Rewind(std::uint32_t i);
    void Advance(std::uint32_t i, double pos);
    void CompleteSlot(std::uint32_t i);
    void Finish(std::uint32_t i);
    void KillSlot(std::uint32_t i);
    void FreeSlot(std::uint32_t i);
    void Compact();
    void Leave();

    std::vector<std::unique_ptr<Slot[]>> _chunks;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;
    std::uint64_t _serial = 0;
    // The head of the list of live tweens by the id of their target's GameObject.
    IdMap _byOwner;
    std::vector<std::uint32_t> _killing;  // KillTarget's matches; nested calls stack theirs on top
    int _depth = 0;  // tween code on the stack (updates, completions): slots are not recycled
    bool _needsCompact = false;
};

}  // namespace rg
