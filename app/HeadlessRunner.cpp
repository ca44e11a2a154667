#include "app/HeadlessRunner.h"

#include <algorithm>
#include <ostream>

#include "app/SavePath.h"
#include "app/ScriptExecutor.h"
#include "app/ScriptParser.h"
#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/EventSystem.h"

namespace rg {

SimulatedAds::Policy HeadlessRunner::AdsPolicy(const std::string& name) {
    SimulatedAds::Policy policy;
    policy.instant = true;
    policy.showInterstitials = name != "skipped";
    policy.rewardsEarned = name != "declined";
    return policy;
}

namespace {
// The script executor as a driver of the runner.
class ScriptDriver final : public HeadlessRunner::Driver {
public:
    ScriptDriver(Script script, std::ostream& out, std::ostream& err) : _executor(std::move(script), out, err) {}
    bool BeforeFrame() override { return _executor.BeforeFrame(); }
    int exitCode() const override { return _executor.exitCode(); }

private:
    ScriptExecutor _executor;
};
}  // namespace

int HeadlessRunner::Run(const CommandLine& options, std::ostream& out, std::ostream& err) {
    std::string error;
    auto script = ScriptParser::Load(options.script, error);
    if (!script) {
        err << error << '\n';
        return 2;
    }
    // A clock fixed by the script is the run's own; the real clock comes back after it.
    const bool fixesClock = std::any_of(script->commands.begin(), script->commands.end(),
                                        [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Now; });
    ScriptDriver driver(std::move(*script), out, err);
    const int status = Run(options, driver, err);
    if (fixesClock) DateTime::SetNowOverride(std::nullopt);
    return status;
}

int HeadlessRunner::Run(const CommandLine& options, Driver& driver, std::ostream& err) {
    std::string error;
    if (!options.CheckPaths(error)) {
        err << "rollgold: " << error << '\n';
        return 2;
    }
    std::string savePath = options.save;
    if (savePath.empty()) {
        auto path = SavePath::Default(error);
        if (!path || !SavePath::EnsureParentDirectory(*path, error)) {
            err << "rollgold: " << error << '\n';
            return 2;
        }
        savePath = *path;
    }
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(savePath);
    if (!store) {
        err << "rollgold: cannot open the save file '" << savePath << "'\n";
        return 2;
    }

    // A fresh process state, also when a test runs several games in one process. Templates
    // made before the run stay.
    Engine::Get().Reset(false);
    Input::Reset();
    EventSystem::Reset();
    Screen::Reset();
    Application::Reset();
    GameManager::ResetProcessState();
    GameManager::chosenVersion = options.gameVersion;
    SoundManager::requestCounts.clear();
    Random::InitState(options.seed.value_or(0));
    PlayerPrefs::SetStore(store.get());
    SimulatedAds ads(AdsPolicy(options.ads));
    Ads::Set(&ads);
    Log::SetQuiet(true);

    // The loading frame, also without scenes so that frame numbers do not depend on them.
    SceneManager::SetBuildList(_buildList);
    if (!_buildList.empty()) SceneManager::LoadScene(0);
    Engine::Get().Step(0);

    while (!Application::quitRequested() && driver.BeforeFrame()) Engine::Get().Step(kFrameSeconds);
    driver.OnStop();

    // Quit as the game expects: the hooks with the scene alive, then the scene goes (its
    // disable and destroy steps may still write), then the store is flushed.
    Application::RunQuitHooks();
    Engine::Get().Reset(false);
    int status = driver.exitCode();
    if (!PlayerPrefs::Save()) {
        err << "rollgold: the save file '" << savePath << "' could not be written\n";
        if (status == 0) status = 1;
    }
    Input::Reset();
    EventSystem::Reset();
    Ads::Set(nullptr);
    PlayerPrefs::SetStore(nullptr);
    SceneManager::SetBuildList({});
    return status;
}

}  // namespace rg
