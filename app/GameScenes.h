#pragma once

#include <string>
#include <vector>

#include "platform/scene/SceneManager.h"

namespace rg {

// The game's build list: the start-up scene and one scene per level, built from the data
// directory by the content builders.
class GameScenes {
public:
    // Empty until the content builders exist; the runners then start no scene.
    static std::vector<SceneManager::Entry> BuildList(const std::string& dataDir);
};

}  // namespace rg
