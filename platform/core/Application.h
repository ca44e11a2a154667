#pragma once

#include <cstdint>
#include <functional>

namespace rg {

class Component;

// The running application: the hooks that run when it quits (save the quit time, flush what
// must survive), those that run when it comes back from the background, and a quit request
// from inside the game. The window and the headless runner both call RunQuitHooks once, while
// the scene still exists, before the store is flushed.
class Application {
public:
    using HookId = std::uint64_t;

    // Runs `hook` at quit. The id removes it again.
    static HookId AddQuitHook(std::function<void()> hook);
    // Runs `hook` at quit unless `owner` has been destroyed by then.
    static HookId AddQuitHook(const Component* owner, std::function<void()> hook);
    // Runs `hook` each time the application comes back from the background (a browser tab
    // shown again) unless `owner` has been destroyed by then.
    static HookId AddResumeHook(const Component* owner, std::function<void()> hook);
    // Removes a quit or resume hook.
    static void RemoveHook(HookId id);

    // Runs every hook once, in the order they were added (hooks added meanwhile wait for the
    // next call). Later calls run only hooks added since. A hook may remove any hook.
    static void RunQuitHooks();
    static bool isQuitting() { return _quitting; }
    // The application goes to the background, where the system may end it without another
    // word (a hidden browser tab): every hook runs as at a quit and stays for the next time.
    static void RunBackgroundHooks();
    // The application is back from the background: every resume hook runs, once each.
    static void RunResumeHooks();

    // Asks the runner to stop after the current frame.
    static void Quit() { _quitRequested = true; }
    static bool quitRequested() { return _quitRequested; }

    // Forgets every hook and flag (tests, the start of a run).
    static void Reset();

private:
    static inline bool _quitting = false;
    static inline bool _quitRequested = false;
};

}  // namespace rg
