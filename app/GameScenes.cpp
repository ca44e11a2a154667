#include "app/GameScenes.h"

namespace rg {

std::vector<SceneManager::Entry> GameScenes::BuildList(const std::string& /*dataDir*/) {
    return {};
}

}  // namespace rg
