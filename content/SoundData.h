#pragma once

#include <string>
#include <vector>

#include "audio/SoundManager.h"

namespace rg {

// One entry of the sound catalogue: which clip a game sound plays.
struct SoundClipData {
    SoundManager::Sound sound = SoundManager::Sound::Sound2;
    std::string clip;    // the clip's name (its file in data/audio without ".wav")
    float length = 0.5f;  // seconds, used when the front end has not registered the clip itself
};

// The sound catalogue and the background music.
struct SoundsData {
    std::vector<SoundClipData> clips;
    std::string music;
    float musicLength = 4;
    float musicVolume = 0.5f;
};

}  // namespace rg
