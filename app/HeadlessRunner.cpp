/*
 * Plays the game without a window in a loop of fixed-length frames, asking a driver before each
 * one whether to go on. The script overload of Run loads the script, wraps its executor in a
 * driver and hands over to the other overload. That one opens the save, begins a GameSession,
 * steps the frames and quits, then repeats the whole pass when the driver asked for a restart.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <ostream>

#include "app/GameSession.h"
#include "app/SavePath.h"
#include "app/ScriptExecutor.h"
#include "app/ScriptParser.h"
#include "platform/ads/Ads.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/store/SqliteStore.h"

namespace rg {

// The two refusals are independent: "skipped" drops the interstitials but still earns rewards,
// "declined" does the reverse. Any other name acts as "shown".
SimulatedAds::Policy HeadlessRunner::AdsPolicy(const std::string& name) {
    SimulatedAds::Policy policy;
    policy.instant = true;
    policy.showInterstitials = name != "skipped";
    policy.rewardsEarned = name != "declined";
    return policy;
}

// Does nothing when the current service is not a SimulatedAds. AdsPolicy sets instant to true, so
// the current value has to be put back before the new policy is applied.
void HeadlessRunner::SetAdsPolicy(const std::string& name) {
    auto* ads = dynamic_cast<SimulatedAds*>(&Ads::Get());
    if (!ads) return;
    SimulatedAds::Policy policy = AdsPolicy(name);
    policy.instant = ads->policy().instant;
    ads->SetPolicy(policy);
}

namespace {
// The script executor as a driver of the runner.
class ScriptDriver final : public HeadlessRunner::Driver {
public:
    ScriptDriver(Script script, std::ostream& out, std::ostream& err) : _executor(std::move(script), out, err) {
        _executor.SetRestartable(true);
        // No window: the screen itself takes the size, in pixels.
        _executor.SetWindowSizeHook([](int width, int height, std::string&) {
            Screen::SetSize(width, height);
            return true;
        });
    }
    bool BeforeFrame() override { return _executor.BeforeFrame(); }
    bool TakeRestart() override { return _executor.TakeRestart(); }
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
    // The commands are moved into the driver here, so fixesClock must be worked out before this
    // line.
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
    // One game a pass; a restart quits it and opens the same save again for the next.
    SimulatedAds ads(AdsPolicy(options.ads));
    for (bool first = true;; first = false) {
        // Declared before the session, so the session is destroyed first and unplugs the store
        // while it still exists.
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(savePath);
        if (!store) {
            err << "rollgold: cannot open the save file '" << savePath << "'" << (first ? "" : " again to restart")
                << '\n';
            return first ? 2 : 1;
        }
        // Templates made before the run stay.
        GameSession session(
            {.store = store.get(), .ads = &ads, .gameVersion = options.gameVersion, .seed = options.seed.value_or(0)});
        Log::SetQuiet(true);

        // The loading frame, also without scenes so that frame numbers do not depend on them.
        SceneManager::SetBuildList(_buildList);
        if (!_buildList.empty()) SceneManager::LoadScene(0);
        Engine::Get().Step(0);

        bool restart = false;
        while (!Application::quitRequested() && driver.BeforeFrame()) {
            // Leaves before Step, so the frame that BeforeFrame just prepared is played by the
            // restarted game, after its loading frame.
            if ((restart = driver.TakeRestart())) break;
            Engine::Get().Step(kFrameSeconds);
        }
        if (!restart) driver.OnStop();

        int status = driver.exitCode();
        if (!session.Quit()) {
            err << "rollgold: the save file '" << savePath << "' could not be written\n";
            // A failure the driver already reported keeps its own status; a failed write only
            // turns 0 into 1. It also ends the run when a restart was wanted.
            if (status == 0) status = 1;
            return status;
        }
        if (!restart) return status;
    }
}

}  // namespace rg
