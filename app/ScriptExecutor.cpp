/*
 * Plays a parsed script against the running game, one command at a time. BeforeFrame is the entry
 * point: it starts a command with Begin and, if the command needs frames, calls Continue once per
 * frame until that returns false. Commands that need no frame run back to back within one call.
 * Taps, keys and drags are fed into Input as a device would, while checks read a state dump or the
 * invariants. A failure or a quit sets the finished flag, after which no further command runs.
 */
#include "app/ScriptExecutor.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "app/Expectation.h"
#include "app/HeadlessRunner.h"
#include "app/Invariants.h"
#include "app/StateDump.h"
#include "app/WidgetPath.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/DateTime.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace rg {

namespace {
using Kind = ScriptCommand::Kind;

std::string Pixels(Vector2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}
}  // namespace

ScriptExecutor::ScriptExecutor(Script script, std::ostream& out, std::ostream& err)
    : _script(std::move(script)), _out(out), _err(err) {}

// While a command spans several frames this stays on its line, because the index moves on only
// when the command is done. It is 0 once every command has run.
int ScriptExecutor::currentLine() const {
    return _next < _script.commands.size() ? _script.commands[_next].line : 0;
}

// Scripts count y down from the top while screen pixels count up from the bottom, hence the flip.
// On a 1000 x 500 screen, (0.25, 0.2) becomes (250, 400).
Vector2 ScriptExecutor::ToPixels(double x, double y) {
    return {static_cast<float>(x * Screen::width()), static_cast<float>((1 - y) * Screen::height())};
}

// True asks for a frame to be run, or for the restart that was just requested; false means the
// script is over. The loop lets a finished command hand over to the next one without spending a
// frame in between.
bool ScriptExecutor::BeforeFrame() {
    while (!_finished) {
        if (_next >= _script.commands.size()) {
            _finished = true;
            break;
        }
        const ScriptCommand& c = _script.commands[_next];
        if (!_inProgress) {
            Started s = Begin(c);
            if (s == Started::Stop) {
                _finished = true;
                break;
            }
            if (s == Started::Immediate) {
                // Advanced before the restart check, so that the script resumes after the restart
                // command instead of repeating it.
                ++_next;
                if (_restart) return true;  // the runner restarts the game before the next command
                continue;
            }
            _inProgress = true;
        }
        if (Continue(c)) return true;
        // Continue also returns false when it has failed the command. Leaving here without
        // advancing keeps the index on the command that failed.
        if (_finished) break;
        _inProgress = false;
        ++_next;
    }
    return false;
}

ScriptExecutor::Started ScriptExecutor::Begin(const ScriptCommand& c) {
    // A tap leaves the phase at 2 and a drag at 3, so without this reset the next input command
    // would end before feeding anything.
    _phase = 0;
    switch (c.kind) {
        case Kind::Wait:
            _targetTime = Time::time() + c.seconds;
            _lastTime = Time::time();
            _stalledFrames = 0;
            return Started::Frames;
        case Kind::Frames:
            _framesLeft = c.frames;
            return Started::Frames;
        case Kind::Tap:
        case Kind::Touch:
            _from = ToPixels(c.x1, c.y1);
            return Started::Frames;
        case Kind::Press: {
            Button* b = WidgetPath::FindShownButton(c.name);
            if (!b) {
                Fail(c, "no shown button named '" + c.name + "'");
                return Started::Stop;
            }
            RectTransform* rect = b->gameObject()->GetComponent<RectTransform>();
            if (!rect) {
                Fail(c, "the button '" + c.name + "' has no RectTransform to press");
                return Started::Stop;
            }
            // The press is later fed as a mouse click at this point, not as a direct call on the
            // button. The point is taken once, so a button that moves afterwards is not followed.
            _from = rect->GetScreenRect().center();
            return Started::Frames;
        }
        case Kind::Key:
            return Started::Frames;
        case Kind::Drag:
            _from = ToPixels(c.x1, c.y1);
            _to = ToPixels(c.x2, c.y2);
            return Started::Frames;
        case Kind::DragSocket:
            // The || stops at the first name that cannot be resolved, so only one failure is
            // reported. Both points are fixed here, before the drag begins.
            if (!ResolveSocket(c.name, _from) || !ResolveSocket(c.name2, _to)) return Started::Stop;
            return Started::Frames;
        case Kind::Set:
            RunSet(c);
            return Started::Immediate;
        case Kind::Now:
            DateTime::SetNowOverride(DateTime::TryParse(c.name));
            return Started::Immediate;
        case Kind::Dump:
            // Flushed at once, so a program reading the output gets each dump while the game is
            // still running.
            _out << StateDump::Line() << '\n' << std::flush;
            return Started::Immediate;
        case Kind::Expect:
            RunExpect(c);
            // RunExpect has no result of its own; a failed check shows only through the finished
            // flag that Fail sets.
            return _finished ? Started::Stop : Started::Immediate;
        case Kind::ExpectInvariants:
            RunExpectInvariants(c);
            return _finished ? Started::Stop : Started::Immediate;
        case Kind::Screenshot:
            RunScreenshot(c);
            return _finished ? Started::Stop : Started::Immediate;
        case Kind::WindowSize:
            RunWindowSize(c);
            return _finished ? Started::Stop : Started::Immediate;
        case Kind::Ads:
            HeadlessRunner::SetAdsPolicy(c.name);
            return Started::Immediate;
        case Kind::Restart:
            if (_restartable)
                _restart = true;
            else
                Warn(c, "skipped: this runner cannot restart the game");
            return Started::Immediate;
        case Kind::Quit:
            return Started::Stop;
    }
    return Started::Immediate;
}

// Does one frame's share of the current command and returns true if that frame is needed. The call
// that returns false feeds no input, so a tap, press, touch or key takes exactly two frames: down
// in the first, up in the second.
bool ScriptExecutor::Continue(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::Wait: {
            // A little slack: frame times are floats, so 180 frames of 1/60 s may sum to a
            // hair under 3 s.
            const double now = Time::time();
            if (now >= _targetTime - 1e-6) return false;
            if (now > _lastTime) {
                // Any progress of game time restarts the count, so only an unbroken standstill,
                // such as a pause at time scale 0, ends the script instead of waiting forever.
                _lastTime = now;
                _stalledFrames = 0;
            } else if (++_stalledFrames > kStalledWaitFrames) {
                Fail(c, "game time has stood still for " + std::to_string(kStalledWaitFrames) + " frames (time scale " +
                            std::to_string(Time::timeScale()) + ")");
                return false;
            }
            return true;
        }
        case Kind::Frames:
            // With a count of 2 this returns true twice and false on the third call; a count of 0
            // costs no frame.
            if (_framesLeft == 0) return false;
            --_framesLeft;
            return true;
        case Kind::Tap:
        case Kind::Press:
            if (_phase == 2) return false;
            Input::FeedMouseButton(0, _phase == 0, _from);
            ++_phase;
            return true;
        case Kind::Touch:
            if (_phase == 2) return false;
            Input::FeedTouch(0, _phase == 0 ? TouchPhase::Began : TouchPhase::Ended, _from);
            ++_phase;
            return true;
        case Kind::Key:
            if (_phase == 2) return false;
            Input::FeedKey(c.key, _phase == 0);
            ++_phase;
            return true;
        case Kind::Drag:
        case Kind::DragSocket:
            if (_phase == 0) {
                Input::FeedMouseButton(0, true, _from);
                // Unscaled time keeps the drag moving even while the game is paused.
                _startUnscaled = Time::unscaledTime();
                _phase = 1;
                return true;
            }
            if (_phase == 1) {
                // The fraction of the way covered: 0.1 s into a 0.4 s drag gives 0.25. The cap at
                // 1 makes the last move land on the target however long the frame was, and the
                // release follows one frame later.
                const double f = std::min(1.0, (Time::unscaledTime() - _startUnscaled) / c.seconds);
                Input::FeedMouseMove(_from + (_to - _from) * static_cast<float>(f));
                if (f >= 1) _phase = 2;
                return true;
            }
            if (_phase == 2) {
                Input::FeedMouseButton(0, false, _to);
                _phase = 3;
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Finds where an object's position appears on the screen, in pixels. On failure the result is
// empty and why holds the reason; on success why is left untouched.
std::optional<Vector2> ScriptExecutor::ObjectPoint(const std::string& name, std::string& why) {
    GameObject* object = GameObject::Find(name);
    if (!object) {
        why = "no active object named '" + name + "'";
        return std::nullopt;
    }
    Camera* camera = Camera::main();
    if (!camera) {
        why = "no camera to see '" + name + "' through";
        return std::nullopt;
    }
    Vector3 p = camera->WorldToScreenPoint(object->transform()->position());
    const Vector2 pixels{p.x, p.y};
    // The depth test is needed because a point behind the camera can still project to coordinates
    // inside the screen. Points exactly on the border are accepted.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > Screen::width() || p.y > Screen::height()) {
        why = "'" + name + "' is off the screen at " + Pixels(pixels) + (p.z <= 0 ? ", behind the camera" : "");
        return std::nullopt;
    }
    return pixels;
}

// A shown button wins over a scene object of the same name. If there is no such button, or it has
// no rectangle, the name is looked up as an object, and the reason for a miss is dropped.
std::optional<Vector2> ScriptExecutor::ScreenPointOf(const std::string& name) {
    if (Button* b = WidgetPath::FindShownButton(name))
        if (RectTransform* rect = b->gameObject()->GetComponent<RectTransform>()) return rect->GetScreenRect().center();
    std::string why;
    return ObjectPoint(name, why);
}

bool ScriptExecutor::ResolveSocket(const std::string& name, Vector2& pixels) {
    std::string why;
    const std::optional<Vector2> p = ObjectPoint(name, why);
    if (!p) {
        // Called from Begin, where the index still points at the command being started, so the
        // message carries the right line.
        Fail(_script.commands[_next], why);
        return false;
    }
    pixels = *p;
    return true;
}

void ScriptExecutor::RunSet(const ScriptCommand& c) {
    switch (c.valueType) {
        case ScriptCommand::ValueType::Int:
            PlayerPrefs::SetInt(c.name, static_cast<int>(c.intValue));
            break;
        case ScriptCommand::ValueType::Float:
            PlayerPrefs::SetFloat(c.name, c.floatValue);
            break;
        case ScriptCommand::ValueType::String:
            PlayerPrefs::SetString(c.name, c.value);
            break;
    }
}

void ScriptExecutor::RunExpect(const ScriptCommand& c) {
    // The dump is built anew for each check, so it reflects the commands that ran earlier in the
    // same frame.
    const auto actual = c.path.Resolve(StateDump::Build());
    std::string why;
    if (Expectation::Check(actual, c.op, c.value, c.valueQuoted, why)) return;
    std::string message = c.path.text() + " " + ScriptCommand::OpName(c.op) + " " + c.value + ": actual " +
                          Expectation::Show(actual) + ", expected " + ScriptCommand::OpName(c.op) + " " + c.value;
    if (!why.empty()) message += " (" + why + ")";
    Fail(c, message);
}

void ScriptExecutor::RunExpectInvariants(const ScriptCommand& c) {
    const std::vector<std::string> broken = Invariants::Broken();
    if (broken.empty()) return;
    std::string message = "invariants broken: ";
    // Every broken rule goes into one message, separated by "; ", so a single run shows them all.
    for (std::size_t i = 0; i < broken.size(); ++i) message += (i ? "; " : "") + broken[i];
    Fail(c, message);
}

void ScriptExecutor::RunWindowSize(const ScriptCommand& c) {
    // Without a resize callback the command is skipped with a warning, so the same script can run
    // to its end with or without a window.
    if (!_windowSize) {
        Warn(c, "skipped: this runner has no window to resize");
        return;
    }
    std::string error;
    if (!_windowSize(c.width, c.height, error))
        Fail(c, "cannot resize the window" + (error.empty() ? "" : ": " + error));
}

void ScriptExecutor::RunScreenshot(const ScriptCommand& c) {
    // As with window-size, a missing callback is only a warning, whereas a callback that returns
    // false fails the script.
    if (!_screenshot) {
        Warn(c, "skipped: a headless run has no window to take a screenshot of");
        return;
    }
    std::string error;
    if (!_screenshot(c.name, error)) Fail(c, "cannot write " + c.name + (error.empty() ? "" : ": " + error));
}

// Ends the script and sets the exit code to 1. Callers must still return at once, since this only
// raises flags that BeforeFrame and Begin look at afterwards.
void ScriptExecutor::Fail(const ScriptCommand& c, const std::string& message) {
    _err << _script.file << ":" << c.line << ": " << ScriptCommand::KindName(c.kind) << " failed: " << message << '\n'
         << std::flush;
    _finished = true;
    _exitCode = 1;
}

// Unlike Fail, this leaves the finished flag and the exit code alone, so the script goes on.
void ScriptExecutor::Warn(const ScriptCommand& c, const std::string& message) {
    _err << _script.file << ":" << c.line << ": warning: " << ScriptCommand::KindName(c.kind) << " " << message << '\n'
         << std::flush;
}

}  // namespace rg
