#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

namespace rg {

// The game's audio resources by name. Content registers the clips it ships; the game loads
// them by name. A clip stays at the same address until Clear.
class AudioClips {
public:
    // Adds or updates a clip. An empty name or a negative or non-finite length is refused
    // with an error and gives nullptr.
    static const AudioClip* Register(const std::string& name, float length);
    // The clip of that name, or nullptr when there is none.
    static const AudioClip* Load(const std::string& name);
    static void Clear();

private:
    static std::unordered_map<std::string, std::unique_ptr<AudioClip>>& Store();
};

}  // namespace rg
