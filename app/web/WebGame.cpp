#include "app/web/WebGame.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/GameScenes.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptExecutor.h"
#include "app/ScriptParser.h"
#include "app/StateDump.h"
#include "app/web/WebAudioBackend.h"
#include "app/web/WebInput.h"
#include "app/window/FrameStats.h"
#include "app/window/GameView.h"
#include "app/window/GlApi.h"
#include "content/GameData.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/audio/AudioBackend.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/EventSystem.h"

// clang-format off
// Copies the page's file system to the device's storage (IndexedDB); one copy at a time, and
// a copy asked for meanwhile follows it.
EM_JS(void, rg_web_sync, (), {
    const S = Module.rgSync || (Module.rgSync = { busy: false, again: false });
    if (S.busy) { S.again = true; return; }
    S.busy = true;
    FS.syncfs(false, (err) => {
        S.busy = false;
        // A file can go between the listing and the copy (the store's log at its checkpoint):
        // the next copy takes what is there then.
        if (err) {
            S.failures = (S.failures || 0) + 1;
            if (S.failures === 3) console.error("rollgold: the save could not be written to the device: " + err);
            if (S.failures < 10) S.again = true;
        } else {
            S.failures = 0;
        }
        if (S.again) { S.again = false; setTimeout(_rg_web_sync_again, err ? 200 : 0); }
    });
});
// What a script prints, for the page and its test: Module.rgOutput gathers the lines.
EM_JS(void, rg_web_print, (const char* text, int error), {
    const line = UTF8ToString(text);
    (Module.rgOutput || (Module.rgOutput = [])).push(line);
    if (error) console.error(line); else console.log(line);
});
// The moment of the first frame drawn, in the page's clock (from the start of its loading).
EM_JS(void, rg_web_first_frame, (), {
    if (Module.rgFirstFrameMs === undefined) Module.rgFirstFrameMs = performance.now();
});
EM_JS(void, rg_web_ended, (int code), {
    Module.rgExitCode = code;
    if (Module.onGameEnded) Module.onGameEnded(code);
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void rg_web_sync_again() {
    rg_web_sync();
}

namespace rg {

namespace {
// A frame of more than this (a stall, a tab brought back) counts as this much game time.
constexpr double kMaxFrameSeconds = 0.25;
// How often the save is copied to the device at most while playing.
constexpr double kSyncSeconds = 1.0;
// A script runs at the headless runner's fixed frame, as many frames per animation frame as
// fit in this much time, so that the page stays responsive and scripts run at their own pace.
constexpr double kScriptBudgetMs = 12;

// A stream buffer that hands each finished line to the page.
class PageLines final : public std::stringbuf {
public:
    explicit PageLines(bool error) : _error(error) {}
    int sync() override {
        std::string text = str();
        std::size_t start = 0;
        for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            rg_web_print(text.substr(start, nl - start).c_str(), _error ? 1 : 0);
        str(text.substr(start));
        return 0;
    }

private:
    bool _error;
};
}  // namespace

constexpr const char* kCanvas = "#canvas";

struct WebGame::Impl {
    WebOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GameView view;
    WebInput input;
    double elapsed = 0;
    std::shared_ptr<const GameData> data;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<SimulatedAds> ads;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<WebAudioBackend> audio;
    PageLines outBuf{false}, errBuf{true};
    std::ostream out{&outBuf}, err{&errBuf};
    std::unique_ptr<ScriptExecutor> executor;
    double lastMs = -1;
    double sinceSync = 0;
    bool hidden = false;
    bool ended = false;
    bool restartFailed = false;
    // The benchmark: it waits for the script that sets the game up, then measures from
    // benchFromMs on (the page's clock), leaving out its first frames.
    bool benchWaiting = false;
    double benchFromMs = -1;
    int benchFrames = 0;
    FrameStats benchStats;

    // One step of the game; false when a script has run out or the game quit.
    bool Step(float dt) {
        bool restart = false;
        bool going = view.Step(dt, [this, &restart](float) {
            if (executor && !executor->BeforeFrame()) return false;
            if (executor && executor->TakeRestart()) {
                restart = true;
                return false;
            }
            return !Application::quitRequested();
        });
        if (restart) going = Restart();
        if (view.adCameUp()) input.ReleaseAll();
        out.flush();
        err.flush();
        return going;
    }

    // The canvas fills the page: its drawing buffer follows its CSS size at the screen's
    // pixel ratio, and the game's view is fitted again when that changes.
    void FitCanvas() {
        double cssW = 1, cssH = 1;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        const double ratio = emscripten_get_device_pixel_ratio();
        const int w = std::max(1, static_cast<int>(cssW * ratio + 0.5)),
                  h = std::max(1, static_cast<int>(cssH * ratio + 0.5));
        int curW = 0, curH = 0;
        emscripten_get_canvas_element_size(kCanvas, &curW, &curH);
        if (w != curW || h != curH) emscripten_set_canvas_element_size(kCanvas, w, h);
        if (w != view.drawableWidth() || h != view.drawableHeight() || curW != w || curH != h) view.Resize(w, h);
        input.SetSizes(cssW, cssH, w, h);
        input.SetPlayfieldLeft(view.playfield().x);
    }

    // Opens the save and begins a game on it; false with a message.
    bool BeginSession(std::string& error) {
        store = SqliteStore::Open(options.savePath);
        if (!store) {
            error = "cannot open the save file '" + options.savePath + "'";
            return false;
        }
        session = std::make_unique<GameSession>(GameSession::Options{
            .store = store.get(), .ads = ads.get(), .gameVersion = options.gameVersion, .seed = options.seed});
        return true;
    }

    // The first scene and its loading frame.
    void LoadFirstScene() {
        SceneManager::SetBuildList(GameScenes::BuildList(data));
        SceneManager::LoadScene(0);
        Engine::Get().Step(0);
    }

    // A script's restart: the game quits as at its end and starts again on the same save, as
    // a player who closes the tab and opens the page again; false when that fails.
    bool Restart() {
        const bool saved = session->Quit();
        session.reset();
        store.reset();
        std::string error;
        if (!saved)
            error = "the save file '" + options.savePath + "' could not be written";
        else if (BeginSession(error))
            error.clear();
        if (!error.empty()) {
            err << "rollgold: " << error << " to restart" << std::endl;
            restartFailed = true;
            return false;
        }
        view.Resize(view.drawableWidth(), view.drawableHeight());  // the new game's screen
        LoadFirstScene();
        return true;
    }

    // One frame of the benchmark: the time from the frame before and the main thread's time
    // in this one. False once it has measured for its length, with the figures printed.
    bool Measure(double nowMs, double sinceLast, double workStart) {
        if (benchFromMs < 0) {
            benchFromMs = nowMs;
            out << "measuring from " << TwoDecimals(Time::time()) << " s of play" << std::endl;
        }
        // The first frames compile shaders and fill caches; they are not what a player sees.
        if (++benchFrames > 10 && sinceLast >= 0) benchStats.Add(sinceLast, emscripten_get_now() - workStart);
        if (nowMs - benchFromMs < *options.benchSeconds * 1000) return true;
        out << "frames measured: " << benchStats.count() << '\n'
            << benchStats.TimesLine() << '\n'
            << "main-thread time per frame: median " << TwoDecimals(benchStats.CpuMedian()) << " ms, mean "
            << TwoDecimals(benchStats.CpuMean()) << " ms\n"
            << view.DrawnLine() << std::endl;
        return false;
    }
    // Two decimals, for the benchmark's lines.
    static std::string TwoDecimals(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }

    bool OpenContext(const GameView::Options& viewOptions, std::string& error) {
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        attrs.majorVersion = 2;
        attrs.minorVersion = 0;
        attrs.depth = EM_TRUE;
        attrs.alpha = EM_FALSE;
        attrs.antialias = EM_TRUE;
        attrs.preserveDrawingBuffer = EM_TRUE;  // a screenshot of the page shows the last frame
        context = emscripten_webgl_create_context(kCanvas, &attrs);
        if (context <= 0) {
            error = "this browser has no WebGL 2";
            return false;
        }
        emscripten_webgl_make_context_current(context);
        const char* missing = nullptr;
        if (!gl::Load(missing)) {
            error = std::string("WebGL 2 lacks ") + missing;
            return false;
        }
        if (!view.Init(viewOptions, error)) return false;
        FitCanvas();
        return true;
    }
};

WebGame::WebGame(WebOptions options) : _impl(std::make_unique<Impl>()) {
    _impl->options = std::move(options);
}

WebGame::~WebGame() = default;

bool WebGame::Start(std::string& error) {
    Impl& d = *_impl;
    std::optional<Script> script;
    if (!d.options.script.empty()) {
        script = ScriptParser::Load(d.options.script, error);
        if (!script) return false;
    }
    d.data = GameScenes::Load(d.options.dataDir);
    if (!d.data) {
        error = "the game's data could not be read";
        return false;
    }
    if (d.options.freshSave)
        for (const char* suffix : {"", "-wal", "-shm", ".bak"}) {
            std::error_code ec;
            std::filesystem::remove(d.options.savePath + suffix, ec);
        }
    GameView::Options viewOptions;
    viewOptions.regularFont = "/fonts/DejaVuSans.ttf";
    viewOptions.boldFont = "/fonts/DejaVuSans-Bold.ttf";
    viewOptions.shapeLooks = GameView::ShapeLooks(*d.data);
    for (const LevelData& level : d.data->levels) viewOptions.levelNames.push_back(level.name);
    // A script plays as in a headless run, with advertisements that end at once; a player
    // sees them for their length.
    SimulatedAds::Policy policy = HeadlessRunner::AdsPolicy("");
    policy.instant = !d.options.script.empty() && policy.instant;
    d.ads = std::make_unique<SimulatedAds>(policy);
    if (!d.BeginSession(error)) return false;
    // The screen's size comes from the canvas, so after the session began.
    if (!d.OpenContext(viewOptions, error)) return false;
    d.view.SetAds(d.ads.get());
    d.input.Install(
        kCanvas, [&d](const WebInput::Pointer& p) { return d.view.AdPointer(p.position, p.down, p.up); },
        [&d](KeyCode key, bool down) {
            if (!d.view.adShowing()) return false;
            if (down && key == KeyCode::Escape) d.view.AdCloseKey();
            return true;
        });
    d.audio = std::make_unique<WebAudioBackend>(d.options.dataDir + "/audio");
    d.audio->RegisterClips();
    AudioBackend::SetCurrent(d.audio.get());
    if (script) {
        d.executor = std::make_unique<ScriptExecutor>(std::move(*script), d.out, d.err);
        d.executor->SetRestartable(true);
    }
    d.benchWaiting = d.options.benchSeconds && d.executor;
    d.LoadFirstScene();
    return true;
}

bool WebGame::Frame(double nowMs) {
    Impl& d = *_impl;
    if (d.ended) return false;
    const double workStart = emscripten_get_now();
    const double sinceLast = d.lastMs < 0 ? -1 : nowMs - d.lastMs;
    const double dt = sinceLast < 0 ? 1.0 / 60 : std::clamp(sinceLast / 1000, 0.0, kMaxFrameSeconds);
    d.lastMs = nowMs;
    if (d.hidden) return true;
    d.FitCanvas();
    bool going = true;
    if (d.executor) {
        do going = d.Step(HeadlessRunner::kFrameSeconds);
        while (going && !d.ads->showing() && emscripten_get_now() - workStart < kScriptBudgetMs);
        // A benchmark's script only sets the game up: the measurement starts where it ends.
        if (!going && d.benchWaiting && d.executor->finished() && d.executor->exitCode() == 0 &&
            !Application::quitRequested()) {
            d.executor.reset();
            d.benchWaiting = false;
            going = true;
        }
    } else {
        going = d.Step(static_cast<float>(dt));
    }
    d.elapsed += dt;
    d.view.Draw(d.elapsed);
    rg_web_first_frame();
    d.sinceSync += dt;
    if (d.sinceSync >= kSyncSeconds) {
        d.sinceSync = 0;
        rg_web_sync();
    }
    if (going && d.options.benchSeconds && !d.benchWaiting) going = d.Measure(nowMs, sinceLast, workStart);
    if (!going) End();
    return going;
}

void WebGame::Hidden(bool hidden) {
    Impl& d = *_impl;
    if (d.ended || hidden == d.hidden) return;
    d.hidden = hidden;
    if (hidden) {
        // A phone may end a hidden page without another word: it counts as a quit.
        Input::Reset();
        Application::RunBackgroundHooks();
        if (!PlayerPrefs::Save()) Log::Error("Web: the save file could not be written");
        rg_web_sync();
    } else {
        // Back after a long hide, a player finds the time away paid, as after a start.
        Application::RunResumeHooks();
    }
    d.lastMs = -1;
}

void WebGame::End() {
    Impl& d = *_impl;
    if (d.ended) return;
    d.ended = true;
    d.out.flush();
    d.err.flush();
    int status = d.executor ? d.executor->exitCode() : 0;
    if (d.restartFailed && status == 0) status = 1;
    if (d.session && !d.session->Quit()) {
        rg_web_print(("rollgold: the save file '" + d.options.savePath + "' could not be written").c_str(), 1);
        if (status == 0) status = 1;
    }
    rg_web_sync();
    AudioBackend::SetCurrent(nullptr);
    d.session.reset();
    d.store.reset();
    rg_web_ended(status);
}

std::string WebGame::DumpJson() {
    return StateDump::Line();
}

std::optional<std::pair<double, double>> WebGame::CssPointOf(const std::string& name) const {
    const Impl& d = *_impl;
    std::optional<Vector2> p = ScriptExecutor::ScreenPointOf(name);
    if (!p) return std::nullopt;
    double cssW = 1, cssH = 1;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double toCss = cssW / d.view.drawableWidth();
    return std::make_pair((p->x + d.view.playfield().x) * toCss, (d.view.drawableHeight() - p->y) * toCss);
}

}  // namespace rg
