#include "app/window/WindowMain.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/window/GameWindow.h"
#include "app/window/SdlAudioBackend.h"
#include "app/window/demo/DemoScene.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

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

SimulatedAds::Policy AdsPolicy(const std::string& name) {
    SimulatedAds::Policy p;
    p.instant = false;  // the sample advertisement stays on screen for its length
    if (name == "skipped") {
        p.showInterstitials = false;
        p.instant = true;
    } else if (name == "declined") {
        p.instant = true;
        p.rewardsEarned = false;
    }
    return p;
}
}  // namespace

int RunWindow(const CommandLine& cl, const std::function<void(GameWindow&)>& startGame) {
    GameWindow window;
    WindowOptions options;
    options.width = cl.windowWidth;
    options.height = cl.windowHeight;
    options.fullscreen = cl.fullscreen;
    options.vsync = !cl.benchSeconds;
    std::string error;
    if (!window.Open(options, error)) {
        std::fprintf(stderr,
                     "rollgold: %s\n"
                     "rollgold: no display to show the game on. To play without a window, run\n"
                     "          rollgold --headless --script FILE\n",
                     error.c_str());
        return 1;
    }

    const std::string data = DataDirectory(cl.data);
    SdlAudioBackend audio;
    std::string audioError;
    if (audio.Open(data + "/audio", audioError)) {
        AudioBackend::SetCurrent(&audio);
        audio.RegisterClips();
    } else {
        Log::Info("Window: " + audioError + "; the game plays without sound");
    }

    SimulatedAds ads(AdsPolicy(cl.ads));
    Ads::Set(&ads);
    window.SetAds(&ads);

    if (startGame && !cl.windowDemo && !cl.benchSeconds)
        startGame(window);
    else
        DemoScene::Build({.fullBoard = cl.benchSeconds.has_value()});

    if (cl.screenshotAfter) window.ScreenshotAfter(*cl.screenshotAfter, cl.screenshotPath, true);
    if (cl.benchSeconds) window.Benchmark(*cl.benchSeconds);
    int code = window.Run();

    // The scenes go before the services and the window they use.
    Engine::Get().Reset();
    Ads::Set(nullptr);
    AudioBackend::SetCurrent(nullptr);
    return code;
}

}  // namespace rg
