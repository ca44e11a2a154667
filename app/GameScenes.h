#pragma once

#include <string>
#include <vector>

#include "platform/scene/SceneManager.h"

namespace rg {

// The game's build list: the start-up scene and one scene per level, built from the data
// directory by the content builders.
class GameScenes {
public:
    // Empty when the data has problems; each is added to errors (the runners then start no
    // scene). An empty dataDir is the default data folder.
    static std::vector<SceneManager::Entry> BuildList(const std::string& dataDir, std::vector<std::string>& errors);
    // As above, writing the problems to the error log.
    static std::vector<SceneManager::Entry> BuildList(const std::string& dataDir);
};

}  // namespace rg
