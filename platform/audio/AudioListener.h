#pragma once

namespace rg {

// The ear of the scene: the global volume over every sound, and a global pause.
class AudioListener {
public:
    static float volume() { return _volume; }
    // Clamped to 0..1; a non-finite value is ignored.
    static void SetVolume(float volume);
    // While paused no sound plays and playing sources do not advance.
    static bool pause() { return _paused; }
    static void SetPause(bool paused);

private:
    static inline float _volume = 1;
    static inline bool _paused = false;
};

}  // namespace rg
