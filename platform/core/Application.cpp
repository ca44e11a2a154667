#include "platform/core/Application.h"

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rg {

namespace {
struct Hook {
    Application::HookId id;
    std::function<void()> run;
    bool owned;
    Ref<Component> owner;
    bool resume = false;  // a resume hook, else a quit hook
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
Application::HookId& NextId() {
    static Application::HookId next = 1;
    return next;
}
}  // namespace

Application::HookId Application::AddQuitHook(std::function<void()> hook) {
    HookId id = NextId()++;
    Hooks().push_back({id, std::move(hook), false, nullptr});
    return id;
}

Application::HookId Application::AddQuitHook(const Component* owner, std::function<void()> hook) {
    HookId id = NextId()++;
    Hooks().push_back({id, std::move(hook), true, Ref<Component>(const_cast<Component*>(owner))});
    return id;
}

Application::HookId Application::AddResumeHook(const Component* owner, std::function<void()> hook) {
    HookId id = NextId()++;
    Hooks().push_back({id, std::move(hook), true, Ref<Component>(const_cast<Component*>(owner)), true});
    return id;
}

void Application::RemoveHook(HookId id) {
    for (Hook& h : Hooks())
        if (h.id == id) h.run = nullptr;
}

void Application::RunQuitHooks() {
    _quitting = true;
    auto& hooks = Hooks();
    // Hooks added while these run sit past `due` and wait for the next call; a removed
    // hook is only emptied, so indices stay valid.
    const std::size_t due = hooks.size();
    for (std::size_t i = 0; i < due; ++i) {
        if (hooks[i].resume) continue;
        if (!hooks[i].run || (hooks[i].owned && !hooks[i].owner)) {
            hooks[i].run = nullptr;
            continue;
        }
        std::function<void()> run = std::move(hooks[i].run);
        hooks[i].run = nullptr;
        run();
    }
    std::erase_if(hooks, [](const Hook& h) { return !h.run; });
}

namespace {
// Runs the live hooks of one kind that exist now, keeping them for the next time.
void RunKept(bool resume) {
    auto& hooks = Hooks();
    const std::size_t due = hooks.size();
    for (std::size_t i = 0; i < due; ++i) {
        if (hooks[i].resume != resume || !hooks[i].run || (hooks[i].owned && !hooks[i].owner)) continue;
        // A copy: the hook may remove itself or others while it runs.
        std::function<void()> run = hooks[i].run;
        run();
    }
}
}  // namespace

void Application::RunBackgroundHooks() {
    RunKept(false);
}

void Application::RunResumeHooks() {
    RunKept(true);
}

void Application::Reset() {
    Hooks().clear();
    _quitting = false;
    _quitRequested = false;
}

}  // namespace rg
