#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

#include "app/Script.h"
#include "platform/math/Vector2.h"

namespace rg {

class Button;

// Runs an automation script against the running game, frame by frame. The runner (headless
// or the window) calls BeforeFrame before every frame: it runs the commands that are due,
// feeds the input that the coming frame will see, and says whether to step a frame or stop.
//
// Commands that take frames: wait (game seconds), frames, tap, press and key (a press and
// its release one frame later), drag and drag-socket (a press, moves over the duration in
// frame time, a release one frame after the last move). The others take no frame.
class ScriptExecutor {
public:
    // Takes a screenshot of the next drawn frame into a file; false with error on failure.
    using ScreenshotHook = std::function<bool(const std::string& path, std::string& error)>;

    // `out` receives the dumps, `err` the failures and warnings.
    ScriptExecutor(Script script, std::ostream& out, std::ostream& err);

    // Resizes the window to that many points; false with error on failure.
    using WindowSizeHook = std::function<bool(int width, int height, std::string& error)>;

    // The window sets them; without one a screenshot or window-size line is skipped with a
    // warning.
    void SetScreenshotHook(ScreenshotHook hook) { _screenshot = std::move(hook); }
    void SetWindowSizeHook(WindowSizeHook hook) { _windowSize = std::move(hook); }
    // The headless runner can quit the game and start it again on the same save: a restart
    // line then ends BeforeFrame with TakeRestart true. Without it the line is skipped with a
    // warning.
    void SetRestartable(bool restartable) { _restartable = restartable; }
    // Whether the game is to restart before the coming frame (asked after BeforeFrame; once).
    bool TakeRestart() { return std::exchange(_restart, false); }

    // Runs the due commands. True: step one frame, then call again. False: the script is
    // over (finished, quit or failed); see exitCode.
    bool BeforeFrame();

    bool finished() const { return _finished; }
    // 0 when the script ran to its end or quit, 1 when a command failed.
    int exitCode() const { return _exitCode; }
    // The command being run, or the one that failed (1-based line; 0 when none).
    int currentLine() const;

    // A screen fraction (origin top-left) in pixels (origin bottom-left).
    static Vector2 ToPixels(double x, double y);
    // Where an active object is seen through the main camera, in pixels; nothing, with the
    // reason, when there is none or it is off the screen.
    static std::optional<Vector2> ObjectPoint(const std::string& name, std::string& why);
    // The centre of the shown button with that name, else where the object with that name is.
    static std::optional<Vector2> ScreenPointOf(const std::string& name);

    // Frames of stillness after which a wait gives up: game time has not moved (time scale 0).
    static constexpr int kStalledWaitFrames = 600;

private:
    enum class Started { Immediate, Frames, Stop };
    // Starts the current command.
    Started Begin(const ScriptCommand& c);
    // Advances the command in progress; true while it needs another frame.
    bool Continue(const ScriptCommand& c);

    void RunExpect(const ScriptCommand& c);
    void RunExpectInvariants(const ScriptCommand& c);
    void RunSet(const ScriptCommand& c);
    void RunScreenshot(const ScriptCommand& c);
    void RunWindowSize(const ScriptCommand& c);
    bool ResolveSocket(const std::string& name, Vector2& pixels);
    void Fail(const ScriptCommand& c, const std::string& message);
    void Warn(const ScriptCommand& c, const std::string& message);

    Script _script;
    std::ostream& _out;
    std::ostream& _err;
    ScreenshotHook _screenshot;
    WindowSizeHook _windowSize;
    bool _restartable = false;
    bool _restart = false;
    std::size_t _next = 0;
    bool _inProgress = false;
    bool _finished = false;
    int _exitCode = 0;

    // State of the command in progress.
    int _phase = 0;
    int _framesLeft = 0;
    double _targetTime = 0;
    double _lastTime = 0;
    int _stalledFrames = 0;
    double _startUnscaled = 0;
    Vector2 _from, _to;
};

}  // namespace rg
