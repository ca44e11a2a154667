#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/IconPainter.h"

namespace rg {

class SimulatedAds;
class FrameStats;

// How the window opens.
struct WindowOptions {
    std::string title = "Rollgold";
    // Size in window points (the drawable may have more pixels on a HiDPI screen).
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    // Multisampling of the drawable (0 for none); dropped when the system has none, and on a
    // software renderer unless multisampleInSoftware.
    int samples = 4;
    bool multisampleInSoftware = false;
    // Width / height of the game's portrait layout: a wider window shows the game in a centred
    // column of this shape.
    float designAspect = 9.0f / 16;
    // The levels' names by level (the first is level 1), for the curtain of a new level.
    std::vector<std::string> levelNames;
    // The shape levels' looks, for the HUD's pictures of them.
    std::vector<IconPainter::ShapeLook> shapeLooks;
};

// The windowed front end: an SDL2 window with an OpenGL 3.3 core context that steps the
// engine once per frame with the real frame time and draws whatever scenes it has loaded
// (meshes, world-space texts, particles, then the UI widget tree on top). It feeds the mouse,
// touches and keys to Input, and keeps its own keys: F11 and Alt+Enter toggle fullscreen,
// F12 saves a screenshot. While the simulated advertising service shows an advertisement
// the game is not stepped: the window counts the advertisement down and draws it instead.
class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window, the GL context, the renderers and the fonts. False with a message
    // when there is no display or no OpenGL 3.3.
    bool Open(const WindowOptions& options, std::string& error);
    // Runs frames until the window is closed or a quit is requested (RequestQuit, or the
    // game's Application::Quit) and returns the exit code asked for (0 by default).
    int Run();
    // One frame: events, the game's step (or the advertisement's countdown), drawing. False
    // once the window is to close.
    bool Frame();

    void RequestQuit(int exitCode = 0);
    // Called before every step of the game, with the frame time (automation scripts); not
    // while an advertisement is on screen, since the game does not step then.
    void AddFrameHook(std::function<void(float)> hook);

    // The advertising service whose advertisements the window shows (not owned).
    void SetAds(SimulatedAds* ads);

    // Draws the game as it stands and saves that picture as a PNG; false with a message.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // After that many seconds of frame time, saves a screenshot and (optionally) quits.
    void ScreenshotAfter(float seconds, const std::string& path, bool thenQuit);
    // Measures frame times without vsync for that many seconds, then prints the figures and
    // quits. The measurement begins at once, or (startNow false) at StartBenchmark.
    void Benchmark(float seconds, bool startNow = true);
    void StartBenchmark();
    const FrameStats& frameStats() const;

    void ToggleFullscreen();
    // Resizes the window to that many points (leaving fullscreen first); false with a message.
    bool SetWindowSize(int width, int height, std::string& error);
    int drawableWidth() const;
    int drawableHeight() const;
    // Seconds of frame time since the window opened.
    double elapsed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace rg
