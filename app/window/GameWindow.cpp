/*
 * Runs the game in an SDL window: it opens a window with an OpenGL 3.3 context, then each Frame
 * handles events, steps the GameView, draws, takes due screenshots and shows the picture. Impl
 * holds the state these steps share, with quit as the common way to end the loop. Open must
 * succeed before Frame does anything. Game time is the sum of the shortened frame times, and timed
 * screenshots and benchmarks are measured by it. Run repeats Frame until it returns false and then
 * prints the benchmark's figures, if one was asked for.
 */
#include "app/window/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/window/FrameStats.h"
#include "app/window/GameView.h"
#include "app/window/GlApi.h"
#include "app/window/Screenshot.h"
#include "app/window/WindowInput.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace rg {

namespace {
// A longer frame (a stall, a dragged window) is cut to this much game time.
constexpr float kMaxFrame = 0.25f;
}  // namespace

struct GameWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    GameView view;
    WindowInput input;

    int drawW = 1, drawH = 1;
    bool fullscreen = false;
    bool minimized = false;
    bool quit = false;
    int exitCode = 0;
    std::vector<std::function<void(float)>> frameHooks;

    // The performance counter at the start of the previous frame.
    Uint64 lastCounter = 0;
    // The sum of the frame times after the cut to kMaxFrame, so it falls behind the wall clock
    // after a stall.
    double elapsed = 0;
    std::int64_t frames = 0;
    // Frame pacing when vsync does not hold the frame rate (some X servers ignore it).
    bool vsync = true;
    // When set, Frame sleeps out what is left of a refresh period.
    bool limiter = false;
    double refresh = 60;
    // The value of elapsed at frame 10, from which the vsync check at frame 30 measures.
    double pacingStart = 0;

    std::vector<std::string> shots;  // F12 presses of this frame
    // Negative means that no timed screenshot is pending.
    float shotAfter = -1;
    std::string shotAfterPath;
    bool shotAfterQuit = false;

    // Negative means no benchmark; otherwise its length in seconds of game time.
    float benchSeconds = -1;
    bool benchWaiting = false;  // the measurement waits for StartBenchmark
    double benchFrom = 0;       // elapsed at its start
    int benchFrames = 0;
    FrameStats stats;
    double firstFrameAt = -1;

    // The window's size and the drawable's differ on high-density displays, so the input needs
    // both to scale positions. The playfield's left edge is read last because Resize has just
    // moved it.
    void UpdateSizes() {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &drawW, &drawH);
        drawW = std::max(drawW, 1);
        drawH = std::max(drawH, 1);
        input.SetSizes(ww, wh, drawW, drawH);
        view.Resize(drawW, drawH);
        input.SetPlayfieldLeft(view.playfield().x);
    }

    void ToggleFullscreen() {
        fullscreen = !fullscreen;
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        UpdateSizes();
    }

    // The order matters: the renderers need the context to free their GL objects, and the context
    // goes before its window. Everything is cleared once released, so a second call does nothing;
    // that happens when Open fails and the destructor follows.
    void Close() {
        view.Close();
        if (context) SDL_GL_DeleteContext(context);
        context = nullptr;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        // The last SDL user: the sound closes before the window in RunWindow.
        if (sdlStarted) SDL_Quit();
        sdlStarted = false;
    }

    // Saves what the back buffer holds now (drawn, not yet shown).
    bool TakeScreenshot(const std::string& path) {
        std::string error;
        bool ok = Screenshot::Save(path, drawW, drawH, error);
        if (ok)
            Log::Info("Screenshot saved to " + path);
        else
            Log::Error("Screenshot: " + error);
        return ok;
    }

    // With ROLLGOLD_CHECK_STILL_LAYER set in the environment, a script's screenshot of a frame
    // that took renderers from the still layer draws that frame again without the layer: the
    // two pictures must be the same to the last pixel (false, with the count, when not).
    bool CheckStillLayer(std::string& error) {
        // Read before the redraw below, which replaces the view's figures of the last drawing.
        const int kept = view.stillLayerRenderers();
        if (!SDL_getenv("ROLLGOLD_CHECK_STILL_LAYER") || kept == 0) return true;
        const std::vector<std::uint8_t> layered = Screenshot::ReadBackBuffer(drawW, drawH);
        // The plain picture now stands in the back buffer, so a screenshot saved after this check
        // shows it. That is harmless, since the check passes only when both pictures are equal.
        view.Draw(elapsed, true);
        const std::vector<std::uint8_t> plain = Screenshot::ReadBackBuffer(drawW, drawH);
        std::size_t differ = 0;
        // Three bytes make a pixel, and the joined comparison adds at most 1 for it however many
        // channels differ. Pictures of unequal size are compared over the shorter one and then
        // refused by the size test.
        for (std::size_t i = 0; i + 2 < layered.size() && i + 2 < plain.size(); i += 3)
            differ += layered[i] != plain[i] || layered[i + 1] != plain[i + 1] || layered[i + 2] != plain[i + 2];
        Log::Info("Still layer check: " + std::to_string(kept) + " renderers from the layer, " +
                  std::to_string(differ) + " pixels differ from the picture drawn without it");
        if (differ == 0 && layered.size() == plain.size()) return true;
        error = "the frame drawn through the still layer differs from the same frame drawn without it in " +
                std::to_string(differ) + " pixels";
        return false;
    }

    void HandleEvent(const SDL_Event& e);
};

GameWindow::GameWindow() : _impl(std::make_unique<Impl>()) {}

GameWindow::~GameWindow() {
    _impl->Close();
}

bool GameWindow::Open(const WindowOptions& options, std::string& error) {
    Impl& d = *_impl;
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // From here on, failures go through Close so that SDL is shut down again.
    d.sdlStarted = true;
    // Without a display SDL falls back to drawing off screen, where nobody would see the game;
    // that is only wanted when asked for by name (SDL_VIDEODRIVER=offscreen).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string name = driver ? driver : "";
    // If SDL chose "offscreen" while the variable is unset, opening fails; if the variable asks
    // for "offscreen" by that very name, it goes on.
    if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked)) {
        error = "no display found (SDL could only draw off screen)";
        d.Close();
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before each attempt. The reset keeps an earlier attempt's values from leaking into the next.
    auto attributes = [](int samples) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    };
    // Hidden until the renderer is known. A software renderer gets no multisampling, which
    // would cost it more than the edges are worth; so the first context has none, and only a
    // hardware one is made again with it (that is quick there, and slow in software).
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(options.width, 64), h = std::max(options.height, 64);
    // On failure both the window and the context are null again, so the caller can try once more
    // with other settings. It expects both to be null on entry, which destroy takes care of.
    auto create = [&](int samples) {
        attributes(samples);
        d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (d.window) d.context = SDL_GL_CreateContext(d.window);
        if (d.context) return true;
        if (d.window) SDL_DestroyWindow(d.window);
        d.window = nullptr;
        return false;
    };
    auto destroy = [&] {
        SDL_GL_DeleteContext(d.context);
        SDL_DestroyWindow(d.window);
        d.context = nullptr;
        d.window = nullptr;
    };
    const char* missing = nullptr;
    if (!create(0)) {
        error = std::string("cannot open a window with OpenGL 3.3: ") + SDL_GetError();
        d.Close();
        return false;
    }
    // Function pointers can be looked up only now, because creating the context also makes it
    // current.
    if (!gl::Load(missing)) {
        error = std::string("the OpenGL driver lacks ") + missing;
        d.Close();
        return false;
    }
    std::string renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    const bool software = renderer.find("llvmpipe") != std::string::npos ||
                          renderer.find("softpipe") != std::string::npos ||
                          renderer.find("Software Rasterizer") != std::string::npos;
    int samples = 0;
    // The sample count belongs to the window's pixel format, so window and context are both
    // replaced. If the driver refuses the wanted count, a plain window is made instead and samples
    // returns to 0, which the still layer, GL_MULTISAMPLE and the log line below rely on.
    if (options.samples > 0 && (!software || options.multisampleInSoftware)) {
        destroy();
        samples = options.samples;
        if (!create(samples)) {
            samples = 0;
            if (!create(0)) {
                error = std::string("cannot open a window with OpenGL 3.3: ") + SDL_GetError();
                d.Close();
                return false;
            }
        }
        // The functions are loaded again because pointers obtained for one context need not hold
        // for another.
        if (!gl::Load(missing)) {
            error = std::string("the OpenGL driver lacks ") + missing;
            d.Close();
            return false;
        }
    }
    SDL_ShowWindow(d.window);
    SDL_SetWindowMinimumSize(d.window, 180, 320);
    d.fullscreen = options.fullscreen;
    // True only if vsync was asked for and the driver accepted it.
    d.vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(d.window), &mode) == 0 && mode.refresh_rate > 0)
        d.refresh = mode.refresh_rate;
    // Vsync that was wanted but refused is replaced by sleeping from the first frame on. With
    // vsync switched off by the options, the frame rate is not limited at all.
    d.limiter = options.vsync && !d.vsync;

    GameView::Options viewOptions;
    viewOptions.shapeLooks = options.shapeLooks;
    viewOptions.designAspect = options.designAspect;
    viewOptions.levelNames = options.levelNames;
    // The layer is used only in software and without multisampling; samples is the count actually
    // obtained, not the one asked for.
    viewOptions.stillLayer = software && samples == 0;
    if (!d.view.Init(viewOptions, error)) {
        d.Close();
        return false;
    }
    if (samples > 0) gl::Enable(GL_MULTISAMPLE);
    // Comes after Init, which sets the aspect that the playfield is fitted to.
    d.UpdateSizes();
    SDL_StopTextInput();  // keys only, no text entry
    d.lastCounter = SDL_GetPerformanceCounter();
    Log::Info(std::string("Window: OpenGL ") + reinterpret_cast<const char*>(gl::GetString(GL_VERSION)) + ", " +
              renderer + ", " + std::to_string(d.drawW) + " x " + std::to_string(d.drawH) + " pixels" +
              (samples > 0 ? ", " + std::to_string(samples) + "x multisampling" : ""));
    return true;
}

void GameWindow::Impl::HandleEvent(const SDL_Event& e) {
    // Read once, before the event is handled: the Esc press or click that closes the advertisement
    // is not passed on to the game as well.
    const bool adShowing = view.adShowing();
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            // The system may end a game in the background without a word: what it holds is saved now.
            PlayerPrefs::Save();
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    UpdateSizes();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized = true;
                    PlayerPrefs::Save();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    minimized = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Releases that happen while another window has the focus do not arrive here,
                    // so held keys would otherwise stay down.
                    input.ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit = true;
                    break;
                default:
                    break;
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            bool down = e.type == SDL_KEYDOWN;
            // Returns for press and release alike, so Return pressed with Alt is kept from the
            // game. F11 and F12 below do not return and are passed on like other keys.
            if (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                if (down && !e.key.repeat) ToggleFullscreen();
                return;
            }
            if (down && !e.key.repeat && k == SDLK_F11) ToggleFullscreen();
            // Only the path is noted here; the picture is taken in Frame once the new frame has
            // been drawn.
            if (down && !e.key.repeat && k == SDLK_F12) shots.push_back(Screenshot::NextPath());
            if (adShowing) {
                if (down && k == SDLK_ESCAPE) view.AdCloseKey();
                return;
            }
            input.FeedKey(e);
            return;
        }
        default:
            break;
    }
    if (adShowing) {
        if (auto p = input.PointerOf(e)) view.AdPointer(p->position, p->down, p->up);
        return;
    }
    input.FeedPointer(e);
}

bool GameWindow::Frame() {
    Impl& d = *_impl;
    if (!d.window) return false;
    Uint64 now = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // The first frame has no predecessor and counts as 1/60 s. Later ones are measured and cut: a
    // stall of 2 s advances the game by 0.25 s.
    float dt = d.frames == 0 ? 1.0f / 60 : static_cast<float>((now - d.lastCounter) / freq);
    dt = std::clamp(dt, 0.0f, kMaxFrame);
    d.lastCounter = now;
    const Uint64 workStart = now;
    const double cpuStart = FrameStats::ThreadCpuSeconds();

    SDL_Event e;
    while (SDL_PollEvent(&e)) d.HandleEvent(e);
    if (d.quit) return false;

    // The hooks run only when no advertisement is showing. All of them are called even if one asks
    // to quit; the engine's step is then skipped and the frame ends undrawn.
    const bool going = d.view.Step(dt, [&d](float frame) {
        for (auto& hook : d.frameHooks) hook(frame);
        if (Application::quitRequested()) d.quit = true;
        return !d.quit;
    });
    if (!going) return false;
    // An advertisement that just came up covers the game: what was held is let go.
    if (d.view.adCameUp()) d.input.ReleaseAll();
    d.elapsed += dt;

    // A minimised game still steps, but nothing is drawn. The sleep stands in for the swap, which
    // would otherwise slow the loop, and screenshots wait until the window is back.
    if (!d.minimized) {
        d.view.Draw(d.elapsed);
        if (d.shotAfter >= 0 && d.elapsed >= d.shotAfter) {
            // Cleared first so that the picture is taken once. Its failure sets the exit code,
            // whereas a failed F12 picture is only logged.
            d.shotAfter = -1;
            if (!d.TakeScreenshot(d.shotAfterPath)) d.exitCode = 1;
            if (d.shotAfterQuit) d.quit = true;
        }
        for (const auto& path : d.shots) d.TakeScreenshot(path);
        d.shots.clear();
        // The screenshots come before the swap, because the back buffer's content is undefined
        // after it.
        SDL_GL_SwapWindow(d.window);
    } else {
        SDL_Delay(16);
    }
    ++d.frames;
    if (d.firstFrameAt < 0) d.firstFrameAt = FrameStats::SecondsSinceProcessStart();

    // Covers events, step, drawing and swap; Benchmark switches the swap interval to 0 so that
    // waiting for the display is not part of it.
    const double work = (SDL_GetPerformanceCounter() - workStart) / freq;
    // While a benchmark waits for StartBenchmark, frames are neither measured nor paced. Once it
    // runs, its first ten frames are left out of the figures but count towards its length.
    if (d.benchSeconds >= 0 && !d.benchWaiting) {
        // The first frames compile shaders and fill caches; they are not what a player sees.
        if (++d.benchFrames > 10) d.stats.Add(work * 1000, (FrameStats::ThreadCpuSeconds() - cpuStart) * 1000);
        if (d.elapsed - d.benchFrom >= d.benchSeconds) d.quit = true;
    } else if (d.benchSeconds < 0) {
        // Vsync that does not hold the frame rate (some X servers ignore it) is made up for
        // by sleeping out the rest of the frame.
        if (d.vsync && !d.limiter && d.frames == 30) {
            // Twenty frames were timed. At 60 Hz they should take 0.333 s; below 20 / 69 = 0.290 s
            // the rate is more than 15% too high and the limiter takes over.
            double took = d.elapsed - d.pacingStart;
            if (took < 20 / (d.refresh * 1.15)) d.limiter = true;
        }
        if (d.frames == 10) d.pacingStart = d.elapsed;
        if (d.limiter) {
            // At 60 Hz with 5 ms of work, 11.67 ms are left and the sleep is 11 ms: cutting to
            // whole milliseconds asks for slightly too little rather than too much.
            double left = 1.0 / d.refresh - (SDL_GetPerformanceCounter() - workStart) / freq;
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
        }
    }
    return !d.quit;
}

int GameWindow::Run() {
    while (Frame()) {
    }
    // The window is still open here, so the view can still report the last frame drawn.
    if (_impl->benchSeconds >= 0) {
        const FrameStats& s = _impl->stats;
        std::printf("frames measured: %zu\n", s.count());
        std::printf("%s\n", s.TimesLine().c_str());
        std::printf("main-thread CPU per frame: median %.2f ms, mean %.2f ms\n", s.CpuMedian(), s.CpuMean());
        std::printf("first frame drawn: %.3f s after the process started\n", _impl->firstFrameAt);
        std::printf("peak memory: %.1f MiB\n", FrameStats::PeakMemoryMiB());
        std::printf("%s\n", _impl->view.DrawnLine().c_str());
        std::fflush(stdout);
    }
    return _impl->exitCode;
}

void GameWindow::RequestQuit(int exitCode) {
    // Frame looks at this flag after the events, after the hooks and at its end, so a request made
    // between frames ends the next one before the game steps.
    _impl->quit = true;
    _impl->exitCode = exitCode;
}

void GameWindow::AddFrameHook(std::function<void(float)> hook) {
    _impl->frameHooks.push_back(std::move(hook));
}

void GameWindow::SetAds(SimulatedAds* ads) {
    _impl->view.SetAds(ads);
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string& error) {
    Impl& d = *_impl;
    if (!d.window) {
        error = "the window is not open";
        return false;
    }
    // Draws afresh instead of using the last frame, whose back buffer is gone after the swap.
    // Nothing is swapped here, so the window keeps showing the old picture.
    d.view.Draw(d.elapsed);
    if (!d.CheckStillLayer(error)) return false;
    return Screenshot::Save(path, d.drawW, d.drawH, error);
}

void GameWindow::StartBenchmark() {
    Impl& d = *_impl;
    // Does nothing unless a benchmark is waiting, so a second call cannot restart the measurement.
    if (d.benchSeconds < 0 || !d.benchWaiting) return;
    d.benchWaiting = false;
    d.benchFrom = d.elapsed;
    std::printf("measuring from %.2f s of play\n", d.elapsed);
}

void GameWindow::ScreenshotAfter(float seconds, const std::string& path, bool thenQuit) {
    // Compared with elapsed, so the time counts from the start of play and not from this call.
    // Negative values are raised to 0 because they would mean that no picture is pending.
    _impl->shotAfter = std::max(seconds, 0.0f);
    _impl->shotAfterPath = path;
    _impl->shotAfterQuit = thenQuit;
}

void GameWindow::Benchmark(float seconds, bool startNow) {
    _impl->benchSeconds = std::max(seconds, 0.0f);
    _impl->benchWaiting = !startNow;
    // Both kinds of pacing are switched off so that frames run as fast as they can. Open sets them
    // from its own options, so this has to come after it to last.
    _impl->limiter = false;
    _impl->vsync = false;
    if (_impl->window) SDL_GL_SetSwapInterval(0);
}

const FrameStats& GameWindow::frameStats() const {
    return _impl->stats;
}

void GameWindow::ToggleFullscreen() {
    if (_impl->window) _impl->ToggleFullscreen();
}

bool GameWindow::SetWindowSize(int width, int height, std::string& error) {
    Impl& d = *_impl;
    if (!d.window) {
        error = "the window is not open";
        return false;
    }
    // Fullscreen is left first, because the new size applies to the ordinary window.
    if (d.fullscreen) d.ToggleFullscreen();
    SDL_SetWindowSize(d.window, width, height);
    // The sizes are read again at once instead of at the resize event, so a screenshot taken right
    // after this call already uses them.
    d.UpdateSizes();
    return true;
}

int GameWindow::drawableWidth() const {
    return _impl->drawW;
}
int GameWindow::drawableHeight() const {
    return _impl->drawH;
}
double GameWindow::elapsed() const {
    return _impl->elapsed;
}

}  // namespace rg
