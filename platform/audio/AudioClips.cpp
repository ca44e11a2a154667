/*
 * Stores clips by name for the whole process; Register validates and adds or updates, and Load
 * only looks up.
 */
#include "platform/audio/AudioClips.h"

#include <cmath>

#include "platform/core/Log.h"

namespace rg {

std::unordered_map<std::string, std::unique_ptr<AudioClip>>& AudioClips::Store() {
    static std::unordered_map<std::string, std::unique_ptr<AudioClip>> store;
    return store;
}

const AudioClip* AudioClips::Register(const std::string& name, float length) {
    if (name.empty()) {
        Log::Error("Audio clip: a clip needs a name");
        return nullptr;
    }
    if (!std::isfinite(length) || length < 0) {
        Log::Error("Audio clip \"" + name + "\": length must be a number of seconds >= 0");
        return nullptr;
    }
    // An existing clip is updated in place, so pointers handed out earlier stay valid and see the
    // new length. The unique_ptr keeps its address fixed when the map grows.
    auto& slot = Store()[name];
    if (!slot) slot = std::make_unique<AudioClip>();
    slot->name = name;
    slot->length = length;
    return slot.get();
}

const AudioClip* AudioClips::Load(const std::string& name) {
    auto it = Store().find(name);
    return it == Store().end() ? nullptr : it->second.get();
}

void AudioClips::Clear() {
    Store().clear();
}

}  // namespace rg
