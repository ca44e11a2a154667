#pragma once

#include <vector>

#include "audio/SoundManager.h"
#include "platform/scene/Component.h"

namespace rg {

struct AudioClip;

// The catalogue of sound clips, loaded by name from the game's resources on first use.
class GameAssets : public Component {
    RG_COMPONENT(GameAssets)

public:
    struct SoundAudioClip {
        SoundManager::Sound sound;
        const AudioClip* audioClip = nullptr;
    };
    std::vector<SoundAudioClip> SoundAudioClipArray;

    // The live catalogue; made from the "GameAssets" template when there is none.
    static GameAssets* Instance();

private:
    static inline Ref<GameAssets> _Instance;
};

}  // namespace rg
