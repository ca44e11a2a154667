#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/SceneManager.h"

namespace rg {

struct GameData;

// The game's content, as the runners see it: the build list made from the data folder (scene
// 0 the start-up scene, scenes 1 .. maxLevel the levels) and the check of the data files.
class GameContent {
public:
    // Reads and checks the data folder (the default one when dataDir is empty). On any problem
    // the messages go to `errors` and the list is empty: no level starts on bad data.
    static std::vector<SceneManager::Entry> BuildList(const std::string& dataDir, std::vector<std::string>& errors);
    // The build list of data already read and found good.
    static std::vector<SceneManager::Entry> BuildList(std::shared_ptr<const GameData> data);
    // Checks every data file; true when there is nothing to report.
    static bool CheckData(const std::string& dataDir, std::vector<std::string>& errors);
    // The data folder used when none is given: $ROLLGOLD_DATA, ./data, or the data folder of
    // the source tree the game was built from.
    static std::string DefaultDataDir();
};

}  // namespace rg
