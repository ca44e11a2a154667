/*
 * Finds the data folder, loads it and turns the result into the scene list. The entries hold
 * closures that build their scene only when called, so the loaded data must live on after this
 * code returns; shared pointers in the closures see to that.
 */
#include "content/GameContent.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/ContentTemplates.h"
#include "content/GameData.h"
#include "content/GameDataLoader.h"
#include "content/LevelScene.h"
#include "content/StartUpScene.h"

namespace rg {

// The environment variable comes first and is returned unchecked, then the working directory, then
// the source tree. If none fits, "data" is returned all the same.
std::string GameContent::DefaultDataDir() {
    // With an error code, the file tests return false on failure instead of throwing.
    std::error_code ec;
    if (const char* env = std::getenv("ROLLGOLD_DATA"); env && *env) return env;
    if (std::filesystem::is_regular_file("data/game.json", ec)) return "data";
    // This file lives in content/ of the source tree; its data folder is beside it.
    const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
    if (std::filesystem::is_regular_file(source / "game.json", ec)) return source.string();
    return "data";
}

bool GameContent::CheckData(const std::string& dataDir, std::vector<std::string>& errors) {
    // The caller's vector may already hold errors, so only growth counts as failure.
    const std::size_t before = errors.size();
    (void)GameDataLoader::Load(dataDir.empty() ? DefaultDataDir() : dataDir, errors);
    return errors.size() == before;
}

std::vector<SceneManager::Entry> GameContent::BuildList(const std::string& dataDir, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    auto data = std::make_shared<GameData>(GameDataLoader::Load(dataDir.empty() ? DefaultDataDir() : dataDir, errors));
    // A single problem yields no scenes at all.
    if (errors.size() != before) return {};
    return BuildList(std::move(data));
}

std::vector<SceneManager::Entry> GameContent::BuildList(std::shared_ptr<const GameData> data) {
    // One template store serves all levels, so shapes built for one can be reused by the next.
    auto templates = std::make_shared<ContentTemplates>(data);
    std::vector<SceneManager::Entry> list;
    list.push_back({"StartUp", [data] { StartUpScene::Build(*data); }});
    for (int level = 1; level <= data->maxLevel; ++level)
        list.push_back({"Level" + std::to_string(level),
                        [data, templates, level] { LevelScene::Build(*data, level, *templates); }});
    return list;
}

}  // namespace rg
