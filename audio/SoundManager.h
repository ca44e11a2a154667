#pragma once

#include <map>

#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

namespace rg {

class GameObject;
class AudioSource;
struct AudioClip;

// Plays the game's sound effects by name; timedSound plays at most once per 0.15 s.
class SoundManager {
public:
    enum class Sound { timedSound = 0, Sound2 = 1, Sound3 = 2, Sound4 = 3 };

    static void Initialize();
    static void PlaySound(Sound sound);
    static void PlaySound(Sound sound, Vector3 position);

    static inline std::map<Sound, double> soundTimerDictionary;
    static inline Ref<GameObject> oneShotObject;
    static inline Ref<AudioSource> oneShotAudioSource;
    // Every PlaySound call of the process by sound, played or held back by the cooldown
    // (the state dump reports them).
    static inline std::map<Sound, long long> requestCounts;

    static const char* NameOf(Sound sound);

private:
    static bool CanPlaySound(Sound sound);
    static const AudioClip* GetAudioClip(Sound sound);
};

}  // namespace rg
