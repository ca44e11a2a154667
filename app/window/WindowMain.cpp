#include "app/window/WindowMain.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/GameScenes.h"
#include "app/GameSession.h"
#include "app/SavePath.h"
#include "app/ScriptExecutor.h"
#include "app/ScriptParser.h"
#include "app/window/GameView.h"
#include "app/window/GameWindow.h"
#include "app/window/SdlAudioBackend.h"
#include "app/window/demo/DemoScene.h"
#include "content/GameData.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SqliteStore.h"

namespace rg {

namespace {
// The data folder: --data, else "data" beside the binary or up to two folders above it
// (build/<preset>/rollgold in a checkout), else ./data.
std::string DataDirectory(const std::string& given) {
    if (!given.empty()) return given;
    std::error_code ec;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path dir = std::filesystem::path(base).parent_path();  // the path ends with '/'
        SDL_free(base);
        for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path())
            if (std::filesystem::is_directory(dir / "data", ec)) return (dir / "data").string();
    }
    return "data";
}

// In the window a shown advertisement stays on screen for its length, as a person sees it.
SimulatedAds::Policy AdsPolicy(const std::string& name) {
    SimulatedAds::Policy p;
    p.instant = false;
    if (name == "skipped") {
        p.showInterstitials = false;
    } else if (name == "declined") {
        p.instant = true;
        p.rewardsEarned = false;
    }
    return p;
}
}  // namespace

int RunWindow(const CommandLine& cl) {
    std::string error;
    std::optional<Script> script;
    if (!cl.script.empty()) {
        script = ScriptParser::Load(cl.script, error);
        if (!script) {
            std::cerr << error << '\n';
            return 2;
        }
    }
    if (!cl.CheckPaths(error)) {
        std::cerr << "rollgold: " << error << '\n';
        return 2;
    }
    std::string savePath = cl.save;
    if (savePath.empty()) {
        auto path = SavePath::Default(error);
        if (!path || !SavePath::EnsureParentDirectory(*path, error)) {
            std::cerr << "rollgold: " << error << '\n';
            return 2;
        }
        savePath = *path;
    }
    // The demo board and the benchmark keep nothing, so they need no save file. A benchmark
    // with a script measures the real game once the script has set it up, on a save file that
    // must be named (a player's own save is never used for it).
    const bool benchGame = cl.benchSeconds && !cl.script.empty() && !cl.windowDemo;
    const bool demo = cl.windowDemo || (cl.benchSeconds.has_value() && !benchGame);
    if (benchGame && cl.save.empty()) {
        std::cerr << "rollgold: --window-bench with --script needs --save PATH\n";
        return 2;
    }
    const std::string data = DataDirectory(cl.data);
    // The data are read once, for the scenes and for the HUD's pictures of the shapes.
    const std::shared_ptr<const GameData> gameData = demo ? nullptr : GameScenes::Load(data);
    std::vector<SceneManager::Entry> buildList = GameScenes::BuildList(gameData);
    std::unique_ptr<SqliteStore> store;
    if (!demo && !buildList.empty()) {
        store = SqliteStore::Open(savePath);
        if (!store) {
            std::cerr << "rollgold: cannot open the save file '" << savePath << "'\n";
            return 2;
        }
    }

    // The game's session begins before the window opens: the window's size is the screen's.
    SimulatedAds ads(AdsPolicy(cl.ads));
    auto clock = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    GameSession session(
        {.store = store.get(), .ads = &ads, .gameVersion = cl.gameVersion, .seed = cl.seed.value_or(clock)});
    GameWindow window;
    WindowOptions options;
    options.width = cl.windowWidth;
    options.height = cl.windowHeight;
    options.fullscreen = cl.fullscreen;
    options.vsync = !cl.benchSeconds;
    if (gameData) {
        options.shapeLooks = GameView::ShapeLooks(*gameData);
        for (const LevelData& level : gameData->levels) options.levelNames.push_back(level.name);
    }
    if (!window.Open(options, error)) {
        std::fprintf(stderr,
                     "rollgold: %s\n"
                     "rollgold: no display to show the game on. To play without a window, run\n"
                     "          rollgold --headless --script FILE\n",
                     error.c_str());
        return 1;
    }

    SdlAudioBackend audio;
    std::string audioError;
    if (audio.Open(data + "/audio", audioError)) {
        AudioBackend::SetCurrent(&audio);
        audio.RegisterClips();
    } else {
        Log::Info("Window: " + audioError + "; the game plays without sound");
    }

    window.SetAds(&ads);

    SceneManager::SetBuildList(buildList);
    if (!buildList.empty())
        SceneManager::LoadScene(0);
    else
        DemoScene::Build({.fullBoard = cl.benchSeconds.has_value()});

    std::unique_ptr<ScriptExecutor> executor;
    if (script) {
        executor = std::make_unique<ScriptExecutor>(std::move(*script), std::cout, std::cerr);
        executor->SetScreenshotHook(
            [&window](const std::string& path, std::string& err) { return window.SaveScreenshot(path, err); });
        executor->SetWindowSizeHook(
            [&window](int width, int height, std::string& err) { return window.SetWindowSize(width, height, err); });
        // The script runs its due commands before each frame; the window closes when it ends.
        window.AddFrameHook([&window, &executor, benchGame, done = false](float) mutable {
            if (done) return;
            if (executor->BeforeFrame()) return;
            // A benchmark's script only sets the game up: the measurement starts where it ends.
            if (benchGame && executor->exitCode() == 0) {
                done = true;
                window.StartBenchmark();
            } else {
                window.RequestQuit(executor->exitCode());
            }
        });
    }
    if (cl.screenshotAfter) window.ScreenshotAfter(*cl.screenshotAfter, cl.screenshotPath, true);
    if (cl.benchSeconds) window.Benchmark(*cl.benchSeconds, !benchGame);
    int status = window.Run();

    if (!session.Quit()) {
        std::cerr << "rollgold: the save file '" << savePath << "' could not be written\n";
        if (status == 0) status = 1;
    }
    AudioBackend::SetCurrent(nullptr);
    return status;
}

}  // namespace rg
