#pragma once

#include <cstdint>

namespace rg {

// The clock. Frame time is unscaled and scaled; game time is the sum of scaled frame times.
// A time scale of 0 pauses game time, fixed steps, routines and tweens.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;
    // Longest frame the game advances in one step; a longer gap is cut to this.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    // Scaled frame time (the fixed step inside FixedUpdate and physics callbacks).
    static float deltaTime();
    static float unscaledDeltaTime() { return _unscaledDelta; }
    static double time() { return _time; }  // scaled game time since start
    static double unscaledTime() { return _unscaledTime; }
    static double fixedTime() { return _fixedTime; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
    static std::int64_t frameCount() { return _frameCount; }
    static bool inFixedTimeStep() { return _inFixed; }

private:
    friend class Engine;
    static inline float _unscaledDelta = 0;
    static inline float _delta = 0;
    static inline double _time = 0;
    static inline double _unscaledTime = 0;
    static inline double _fixedTime = 0;
    static inline float _timeScale = 1;
    static inline std::int64_t _frameCount = 0;
    static inline bool _inFixed = false;
};

}  // namespace rg
