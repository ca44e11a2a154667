#include "app/GameScenes.h"

#include "content/GameContent.h"
#include "platform/core/Log.h"

namespace rg {

std::vector<SceneManager::Entry> GameScenes::BuildList(const std::string& dataDir, std::vector<std::string>& errors) {
    return GameContent::BuildList(dataDir, errors);
}

std::vector<SceneManager::Entry> GameScenes::BuildList(const std::string& dataDir) {
    std::vector<std::string> errors;
    auto list = BuildList(dataDir, errors);
    for (const std::string& e : errors) Log::Error(e);
    return list;
}

}  // namespace rg
