#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace rg {

class Object;

// How a looping tween starts its next round: from the beginning again, or back the way it came.
enum class LoopType { Restart, Yoyo };

// A handle to a running tween or sequence, made by the Tweens factory functions.
//
// Tweens live in a pool and their slots are reused, so the game holds this small value
// rather than a pointer: once the tween has completed or been killed the handle goes stale,
// IsActive() turns false and every other call on it does nothing. A default handle is stale.
//
// Setters return the handle so that they chain:
//     Tweens::LocalMoveY(t, 2, 0.9f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([] { ... });
// Ease, loops and delay are meant to be set before the tween's first frame; a tween that
// belongs to a sequence cannot be changed or controlled any more (the sequence drives it).
class Tween {
public:
    Tween() = default;

    // Not killed and not completed.
    bool IsActive() const;
    // Active, not paused, and its last frame not yet reached.
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    // loops: how many rounds, -1 for endless (0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait before the first round (only once, not before every loop).
    Tween& SetDelay(float seconds);
    // The end value is an offset from the start value instead of an absolute value.
    Tween& SetRelative(bool relative = true);
    // true: the tween runs in unscaled time and keeps moving while the game is paused.
    Tween& SetUpdate(bool unscaledTime);
    // The object the tween belongs to: Tweens::Kill(target) finds it, and it dies silently
    // once that object is destroyed. Transform tweens have their transform as target already.
    Tween& SetTarget(const Object* target);
    // Runs once when the tween reaches its end (also through Complete()); never on Kill().
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween where it is and frees it, without its completion callback;
    // with complete = true it first jumps to the end as Complete() does.
    void Kill(bool complete = false);
    // Jumps to the end values, runs the completion callback and frees the tween. An endless
    // tween jumps to the end of its current forward round.
    void Complete();
    void Pause();
    void Play();

    // Seconds of one round, or of all rounds (-1 when endless); delay excluded. 0 when stale.
    float Duration(bool includeLoops = true) const;

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class TweenSystem;
    Tween(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}

    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace rg
