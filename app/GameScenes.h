#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/SceneManager.h"

namespace rg {

struct GameData;

// The game's build list: the start-up scene and one scene per level, built from the data
// directory by the content builders.
class GameScenes {
public:
    // Empty when the data has problems; each is added to errors (the runners then start no
    // scene). An empty dataDir is the default data folder.
    static std::vector<SceneManager::Entry> BuildList(const std::string& dataDir, std::vector<std::string>& errors);
    // Reads and checks the data directory, writing its problems to the error log; nothing when
    // there is any.
    static std::shared_ptr<const GameData> Load(const std::string& dataDir);
    // The build list of data that Load gave.
    static std::vector<SceneManager::Entry> BuildList(std::shared_ptr<const GameData> data);
};

}  // namespace rg
