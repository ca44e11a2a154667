/*
 * Connects the runners to the content builders: a build list comes either straight from a
 * directory or from data loaded and checked beforehand.
 */
#include "app/GameScenes.h"

#include "content/GameContent.h"
#include "content/GameData.h"
#include "content/GameDataLoader.h"
#include "platform/core/Log.h"

namespace rg {

std::vector<SceneManager::Entry> GameScenes::BuildList(const std::string& dataDir, std::vector<std::string>& errors) {
    return GameContent::BuildList(dataDir, errors);
}

std::shared_ptr<const GameData> GameScenes::Load(const std::string& dataDir) {
    std::vector<std::string> errors;
    auto data = std::make_shared<GameData>(
        GameDataLoader::Load(dataDir.empty() ? GameContent::DefaultDataDir() : dataDir, errors));
    for (const std::string& e : errors) Log::Error(e);
    // One problem withholds the whole data set, after all of them have been logged.
    if (!errors.empty()) return nullptr;
    return data;
}

// Null, as Load returns on failure, becomes an empty list, so the two calls can be chained without
// a check between them.
std::vector<SceneManager::Entry> GameScenes::BuildList(std::shared_ptr<const GameData> data) {
    return data ? GameContent::BuildList(std::move(data)) : std::vector<SceneManager::Entry>{};
}

}  // namespace rg
