/*
 * Drives the scene world frame by frame: it owns the scenes and the started coroutines, and
 * decides when components get their lifecycle callbacks. Components attached in a live scene are
 * registered with the engine and, by their FrameSteps bits, in the step lists; RunLifecycle and
 * UpdateRunning turn activity changes into Awake, OnEnable and OnDisable, and StartPhase delivers
 * Start. Step walks the lists, resumes routines and ends with the destroy queues. Callbacks may
 * create or destroy objects midway, so destroyed entries become nulls until Compact, and the work
 * queues are read through Refs. Nothing here takes a lock, so calls must come from one thread.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <functional>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {
// Equals the initial Component::_engineIndex, so it marks a component that was never registered or
// has already been taken out.
constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
}

// A started routine: a stack of coroutines (nested awaits) and what the top one waits for.
struct Engine::RoutineState {
    // Child means a nested routine was just pushed and must be started at once; the other waits
    // hand control back to the frame loop.
    enum class Wait { None, Seconds, Frame, Until, Child };
    std::uint64_t id = 0;
    Ref<Component> owner;
    // Used only for comparison in StopRoutinesOf, never dereferenced.
    const Component* ownerRaw = nullptr;
    std::vector<Routine::Handle> stack;
    Wait wait = Wait::None;
    double until = 0;
    std::function<bool()> predicate;
    // Frame in which the wait began; RunRoutines resumes only in a later frame, so even a wait of
    // zero seconds lasts until the next one.
    std::int64_t suspendFrame = 0;
    // True while Resume is executing the routine, when its coroutine frames must not be destroyed.
    bool running = false;
    bool dead = false;

    // Goes from the innermost coroutine outwards, so a nested frame is gone before the one that
    // awaited it.
    void DestroyFrames() {
        while (!stack.empty()) {
            stack.back().destroy();
            stack.pop_back();
        }
    }
};

namespace {
// Set by Resume around each run. The await_suspend functions read it without a null check, so
// these awaitables work only inside a routine started through the engine.
Engine::RoutineState* g_currentRoutine = nullptr;
}

// Gives the awaitables access to the routine being resumed.
class RoutineAccess {
public:
    static Engine::RoutineState* Current() { return g_currentRoutine; }
};

Engine::Engine() : _templates(std::make_unique<Scene>(-2, "Templates", false)) {
    _scenes.push_back(std::make_unique<Scene>(-1, "Untitled", true));
    _active = _scenes.back().get();
}

Engine& Engine::Get() {
    static Engine* engine = new Engine();  // never destroyed: objects may outlive static teardown
    return *engine;
}

void Engine::AddSystem(EngineSystem* s) {
    // Adding a system twice has no effect, so it gets each callback once.
    if (std::find(_systems.begin(), _systems.end(), s) == _systems.end()) _systems.push_back(s);
}
void Engine::RemoveSystem(EngineSystem* s) {
    std::erase(_systems, s);
}

Scene* Engine::CreateScene(int buildIndex, const std::string& name) {
    _scenes.push_back(std::make_unique<Scene>(buildIndex, name, true));
    return _scenes.back().get();
}

// Destroys the contents with full lifecycle callbacks before the scene itself goes. The loop
// relies on DestroyNow taking the root out of rootObjects(). If the active scene was unloaded, the
// first remaining one takes over, or none, which EnsureActiveScene later repairs.
void Engine::UnloadScene(Scene* s) {
    if (!s) return;
    while (!s->rootObjects().empty()) DestroyNow(s->rootObjects().back());
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& p) { return p.get() == s; });
    if (it == _scenes.end()) return;
    bool wasActive = _active == s;
    _scenes.erase(it);
    if (wasActive) _active = _scenes.empty() ? nullptr : _scenes.front().get();
}

Scene* Engine::EnsureActiveScene() {
    if (!_active) {
        _scenes.push_back(std::make_unique<Scene>(-1, "Untitled", true));
        _active = _scenes.back().get();
    }
    return _active;
}

// Scenes are emptied first, while the component and step lists still exist, because
// DestroyComponent writes nulls into them by index. Only then are the lists, queues and clock
// cleared. Registered systems stay, and hear OnReset last, when a fresh empty scene is in place.
void Engine::Reset(bool clearTemplates) {
    SceneManager::Reset();
    while (!_scenes.empty()) {
        Scene* s = _scenes.back().get();
        while (!s->rootObjects().empty()) DestroyNow(s->rootObjects().back());
        _scenes.pop_back();
    }
    if (clearTemplates)
        while (!_templates->rootObjects().empty()) {
            // Templates are deleted directly, without OnDisable, OnDestroy or word to the systems.
            GameObject* g = _templates->rootObjects().back();
            _templates->RemoveRoot(g);
            delete g;
        }
    for (auto& r : _routines) r->DestroyFrames();
    _routines.clear();
    _components.clear();
    _nullCount = 0;
    for (int k = 0; k < 3; ++k) {
        _stepLists[k].clear();
        _stepNulls[k] = 0;
    }
    _pendingStart.clear();
    _pendingAwake.clear();
    _destroyQueue.clear();
    _destroyComponentQueue.clear();
    _timedDestroys.clear();
    _fixedAccumulator = 0;
    _batchDepth = 0;
    Time::_unscaledDelta = Time::_delta = 0;
    Time::_time = Time::_unscaledTime = Time::_fixedTime = 0;
    Time::_timeScale = 1;
    Time::_frameCount = 0;
    Time::_inFixed = false;
    // The old pointer refers to a scene already freed, and EnsureActiveScene creates one only when
    // it is null.
    _active = nullptr;
    EnsureActiveScene();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnReset();
}

bool Engine::IsLive(const GameObject* g) const {
    const Scene* s = g->scene();
    return s && s->isLive();
}

// ---- lifecycle -------------------------------------------------------------------------

void Engine::OnComponentAttached(Component* c) {
    // Components outside a live scene stay unregistered: they keep kNoIndex and get no Awake,
    // frame steps or enable callbacks.
    if (!IsLive(c->gameObject())) return;
    c->_engineIndex = _components.size();
    _components.push_back(c);
    c->_frameSteps = c->FrameSteps();
    // Bit k selects list k: 0 FixedUpdate, 1 Update, 2 LateUpdate. A class overriding Update and
    // LateUpdate has 2 | 4 = 6, so it joins lists 1 and 2 and skips list 0.
    for (int k = 0; k < 3; ++k) {
        if (!(c->_frameSteps & (1u << k))) continue;
        c->_stepIndex[k] = static_cast<std::uint32_t>(_stepLists[k].size());
        _stepLists[k].push_back(c);
    }
    if (_batchDepth > 0)
        _pendingAwake.push_back(c);
    else
        RunLifecycle(c);
}

// Only the outermost batch wakes components, so nested batches wait for the whole tree. The list
// is swapped out first because an Awake may open a batch of its own, and the Refs skip components
// that an earlier Awake destroyed.
void Engine::EndBatch() {
    if (--_batchDepth > 0) return;
    std::vector<Ref<Component>> waiting;
    waiting.swap(_pendingAwake);
    for (auto& r : waiting)
        if (Component* c = r.get()) RunLifecycle(c);
}

// On an inactive object Awake is put off until OnActiveChanged calls this again; a component that
// was running gets its OnDisable through UpdateRunning.
void Engine::RunLifecycle(Component* c) {
    if (c->_destroyed || !c->_gameObject->activeInHierarchy()) {
        UpdateRunning(c);
        return;
    }
    if (!c->_awoken) {
        // Set before the call, so that activity changes made inside Awake cannot run it a second
        // time.
        c->_awoken = true;
        // Awake may destroy its own component; the Ref tells whether c may still be touched.
        Ref<Component> alive(c);
        c->Awake();
        if (!alive || c->_destroyed) return;
    }
    UpdateRunning(c);
}

// Compares what the state should be with what was last delivered, so repeated calls send nothing
// twice. _running changes before the callback: if OnEnable disables its own component, the nested
// call sees it running and delivers OnDisable.
void Engine::UpdateRunning(Component* c) {
    bool should = c->_awoken && c->_enabled && !c->_destroyed && c->_gameObject->activeInHierarchy();
    if (should == c->_running) return;
    c->_running = should;
    c->ListRunning(should);
    if (should) {
        // A component toggled before its Start can be queued twice; StartPhase drops the duplicate
        // by checking _started.
        if (!c->_started) _pendingStart.push_back(c);
        c->OnEnable();
    } else {
        c->OnDisable();
    }
}

void Engine::OnActiveChanged(GameObject* root) {
    if (!IsLive(root)) return;
    // The tree is gathered before any callback runs, since callbacks may destroy components or
    // change the hierarchy being walked.
    std::vector<Ref<Component>> comps;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        for (const auto& c : g->components()) comps.emplace_back(c.get());
        for (int i = 0; i < g->ChildCount(); ++i) collect(g->ChildObject(i));
    };
    collect(root);
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->_engineIndex == kNoIndex) continue;
        if (_batchDepth > 0 && !c->_awoken) continue;  // the batch will wake it
        RunLifecycle(c);
        // Deactivating the object ends its routines; merely disabling the component does not.
        if (!c->_gameObject->activeInHierarchy()) StopRoutinesOf(c);
    }
}

void Engine::OnEnabledChanged(Component* c) {
    if (c->_engineIndex == kNoIndex || (_batchDepth > 0 && !c->_awoken)) return;
    UpdateRunning(c);
}

// Repeats until the queue is empty, so components enabled by another's Start are started in the
// same phase.
void Engine::StartPhase() {
    while (!_pendingStart.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(_pendingStart);
        for (auto& r : batch) {
            Component* c = r.get();
            // One that stopped running before its Start is dropped here; with _started still
            // false, UpdateRunning queues it again when it next runs.
            if (!c || c->_started || !c->_running) continue;
            c->_started = true;
            c->Start();
        }
    }
}

void Engine::Step(float dt) {
    // 1. clock
    float unscaled = std::clamp(dt, 0.0f, Time::maximumDeltaTime);
    Time::_unscaledDelta = unscaled;
    // Only scaled time feeds the fixed steps and routine waits, so a time scale of 0 halts both.
    Time::_delta = unscaled * Time::_timeScale;
    Time::_time += Time::_delta;
    Time::_unscaledTime += unscaled;
    ++Time::_frameCount;

    // 2. start phase, frame start of the systems
    StartPhase();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->FrameStart();

    // 3. fixed steps
    _fixedAccumulator += Time::_delta;
    // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and leaves
    // about 0.01, and the next such frame runs three. The small tolerance keeps rounding from
    // postponing a step that is due.
    while (_fixedAccumulator >= Time::fixedDeltaTime - 1e-7) {
        _fixedAccumulator -= Time::fixedDeltaTime;
        Time::_fixedTime += Time::fixedDeltaTime;
        Time::_inFixed = true;
        // The size is read once, so components added during the pass wait for the next one.
        // Indexing survives a reallocation of the list, and destroyed components show up as nulls.
        for (std::size_t i = 0, n = _stepLists[0].size(); i < n; ++i) {
            Component* c = _stepLists[0][i];
            if (c && c->_running && c->_started) c->FixedUpdate();
        }
        for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->FixedStep();
        Time::_inFixed = false;
        // Lets components enabled during this step get their Start before the next fixed step or
        // Update.
        StartPhase();
    }

    // 4. Update
    for (std::size_t i = 0, n = _stepLists[1].size(); i < n; ++i) {
        Component* c = _stepLists[1][i];
        // A component enabled during this pass is running but not started, so its first Update
        // comes after the next start phase.
        if (c && c->_running && c->_started) c->Update();
    }

    // 5. routines
    RunRoutines();

    // 6. systems
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->AfterUpdate();

    // 7. LateUpdate
    for (std::size_t i = 0, n = _stepLists[2].size(); i < n; ++i) {
        Component* c = _stepLists[2][i];
        if (c && c->_running && c->_started) c->LateUpdate();
    }

    // 8. end of frame
    FlushDestroys();
    SceneManager::EndOfFrame();
    // Removes whatever was queued for destruction during the scene manager's end of frame, rather
    // than carrying it into the next frame.
    FlushDestroys();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->EndOfFrame();
    Compact();
}

// Closes the gaps and rewrites the stored indices, keeping the order. It must not run while a list
// is being walked by index, hence its place at the end of Step.
void Engine::Compact() {
    for (int k = 0; k < 3; ++k) {
        std::vector<Component*>& list = _stepLists[k];
        // Skips while nulls are both under 64 and under a quarter of the list: 10 in 100 stay, 25
        // in 100 are compacted.
        if (_stepNulls[k] < 64 && _stepNulls[k] * 4 < list.size()) continue;
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->_stepIndex[k] = static_cast<std::uint32_t>(w);
            list[w++] = list[r];
        }
        list.resize(w);
        _stepNulls[k] = 0;
    }
    if (_nullCount < 64 && _nullCount * 4 < _components.size()) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < _components.size(); ++r) {
        if (!_components[r]) continue;
        _components[r]->_engineIndex = w;
        _components[w++] = _components[r];
    }
    _components.resize(w);
    _nullCount = 0;
}

// ---- destruction -----------------------------------------------------------------------

void Engine::DestroyDeferred(GameObject* obj) {
    // A second request for the same object is ignored, so it is queued once.
    if (!obj || obj->_destroyPending) return;
    obj->_destroyPending = true;
    // Marks the components of the whole subtree, so that a separate deferred destroy of one of
    // them is ignored; only the root object is queued.
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        for (const auto& c : g->components()) {
            c->_destroyPending = true;
            c->DestroyMarked();
        }
        for (int i = 0; i < g->ChildCount(); ++i) mark(g->ChildObject(i));
    };
    mark(obj);
    _destroyQueue.push_back(obj);
}

void Engine::DestroyLater(GameObject* obj, float delaySeconds) {
    if (!obj) return;
    if (delaySeconds <= 0) {
        DestroyDeferred(obj);
        return;
    }
    // The deadline is in scaled game time. Nothing is marked as pending until it passes, and the
    // Ref allows the object to be destroyed earlier by other means.
    _timedDestroys.emplace_back(Time::time() + delaySeconds, Ref<GameObject>(obj));
}

void Engine::DestroyDeferred(Component* c) {
    if (!c || c->_destroyPending) return;
    // An object must keep its transform to the end: DestroyNow reads its flag and uses it to
    // detach from the parent.
    if (c == c->gameObject()->transform()) {
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead.");
        return;
    }
    c->_destroyPending = true;
    c->DestroyMarked();
    _destroyComponentQueue.push_back(c);
}

void Engine::FlushDestroys() {
    if (!_timedDestroys.empty()) {
        const double now = Time::time() + 1e-6;  // float frame times
        // Due objects move to the deferred queue and go in the loop below, within this same flush;
        // entries whose object is already gone are dropped.
        std::erase_if(_timedDestroys, [&](auto& entry) {
            if (!entry.second) return true;
            if (entry.first > now) return false;
            DestroyDeferred(entry.second.get());
            return true;
        });
    }
    // OnDisable and OnDestroy may queue further destroys, so both queues are swapped out and
    // processed until they stay empty. The Refs skip anything that went with an earlier entry.
    while (!_destroyQueue.empty() || !_destroyComponentQueue.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(_destroyComponentQueue);
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyNow(c);
        std::vector<Ref<GameObject>> objs;
        objs.swap(_destroyQueue);
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyNow(g);
    }
}

// Shared teardown before the memory is freed. OnDestroy is sent only if Awake ran, and the systems
// are told while the component still exists.
void Engine::DestroyComponent(Component* c) {
    if (c->_running) {
        c->_running = false;
        c->ListRunning(false);
        c->OnDisable();
    }
    if (c->_awoken) c->OnDestroy();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnComponentDestroyed(c);
    StopRoutinesOf(c);
    if (c->_engineIndex != kNoIndex) {
        // Nulled rather than erased, because a step may be walking the lists and other components
        // store their positions in them.
        _components[c->_engineIndex] = nullptr;
        c->_engineIndex = kNoIndex;
        ++_nullCount;
    }
    for (int k = 0; k < 3; ++k) {
        if (c->_stepIndex[k] == ~0u) continue;
        _stepLists[k][c->_stepIndex[k]] = nullptr;
        c->_stepIndex[k] = ~0u;
        ++_stepNulls[k];
    }
}

void Engine::DestroyNow(Component* c) {
    if (!c || c->_destroyed) return;
    GameObject* g = c->gameObject();
    if (c == g->transform()) {
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead.");
        return;
    }
    // Set before the callbacks, so a nested destroy of the same component returns early and
    // UpdateRunning cannot start it again.
    c->_destroyed = true;
    DestroyComponent(c);
    auto& list = g->_components;
    // Looked up only after the callbacks, which may have changed the list; erasing the entry frees
    // the component.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyNow(GameObject* obj) {
    if (!obj) return;
    std::vector<GameObject*> tree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        tree.push_back(g);
        for (int i = 0; i < g->ChildCount(); ++i) collect(g->ChildObject(i));
    };
    collect(obj);
    if (obj->transform()->_destroyed) return;  // already being destroyed further up the stack
    // The whole tree is flagged before any callback, so destroying one of its objects or
    // components from OnDisable or OnDestroy does nothing.
    for (GameObject* g : tree) {
        g->_destroyPending = true;
        for (const auto& c : g->components()) c->_destroyed = true;
    }
    // OnDisable for the whole tree first, then OnDestroy, parents before children.
    for (GameObject* g : tree)
        for (const auto& c : g->components())
            if (c->_running) {
                // Cleared here so that DestroyComponent does not send OnDisable again.
                c->_running = false;
                c->ListRunning(false);
                c->OnDisable();
            }
    for (GameObject* g : tree)
        for (std::size_t i = 0; i < g->components().size(); ++i) DestroyComponent(g->components()[i].get());
    obj->transform()->DetachFromParent();
    delete obj;
}

// ---- routines --------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
    // The exception goes no further: the coroutine counts as finished, and a routine awaiting it
    // carries on.
    Log::Error("A routine ended with an exception.");
}

// Does not resume the nested routine itself. Its handle passes to the stack, and Resume, regaining
// control, sees Child and starts it.
void Routine::await_suspend(std::coroutine_handle<>) noexcept {
    Engine::RoutineState* s = RoutineAccess::Current();
    s->stack.push_back(Release());
    s->wait = Engine::RoutineState::Wait::Child;
}

void WaitSeconds::await_suspend(std::coroutine_handle<>) const noexcept {
    Engine::RoutineState* s = RoutineAccess::Current();
    s->wait = Engine::RoutineState::Wait::Seconds;
    // Scaled time: at 3.0 with 0.5 seconds asked, the wait ends in the first frame whose time
    // reaches 3.5.
    s->until = Time::time() + seconds;
    s->suspendFrame = Time::frameCount();
}

void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept {
    Engine::RoutineState* s = RoutineAccess::Current();
    s->wait = Engine::RoutineState::Wait::Frame;
    s->suspendFrame = Time::frameCount();
}

void WaitUntil::await_suspend(std::coroutine_handle<>) noexcept {
    Engine::RoutineState* s = RoutineAccess::Current();
    s->wait = Engine::RoutineState::Wait::Until;
    // First evaluated in the next frame, even if it already holds now.
    s->predicate = std::move(predicate);
    s->suspendFrame = Time::frameCount();
}

namespace {
// Resumes the routine's top coroutine and follows nested starts and ends until it waits.
void Resume(Engine::RoutineState* s) {
    // Runs can nest, since a routine may start another one; the outer one must be current again
    // afterwards.
    Engine::RoutineState* previous = g_currentRoutine;
    g_currentRoutine = s;
    s->running = true;
    while (!s->dead && !s->stack.empty()) {
        s->wait = Engine::RoutineState::Wait::None;
        Routine::Handle top = s->stack.back();
        top.resume();
        // The routine may have been stopped during its own run. Kill then only marks it, and the
        // frames are freed below, once nothing executes in them.
        if (s->dead) break;
        if (top.done()) {
            top.destroy();
            s->stack.pop_back();
            continue;  // the parent goes on at once
        }
        if (s->wait == Engine::RoutineState::Wait::Child) continue;  // start the nested routine
        break;
    }
    s->running = false;
    if (s->stack.empty()) s->dead = true;
    if (s->dead) s->DestroyFrames();
    g_currentRoutine = previous;
}
}  // namespace

RoutineHandle Engine::StartRoutine(Component* owner, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = ++_nextRoutineId;
    state->owner = Ref<Component>(owner);
    state->ownerRaw = owner;
    state->stack.push_back(h);
    // Stays valid if the routine starts others and _routines reallocates, because the state lives
    // on the heap and dead entries are swept only in RunRoutines.
    RoutineState* raw = state.get();
    _routines.push_back(std::move(state));
    Resume(raw);
    // A routine that finished or was stopped before its first wait gives an empty handle.
    return raw->dead ? RoutineHandle{} : RoutineHandle{raw->id};
}

namespace {
void Kill(Engine::RoutineState* s) {
    s->dead = true;
    if (!s->running) s->DestroyFrames();  // a running one is destroyed when its resume returns
}
}  // namespace

void Engine::StopRoutine(RoutineHandle h) {
    for (auto& s : _routines)
        if (s->id == h.id && !s->dead) Kill(s.get());
}

void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& s : _routines)
        if (s->ownerRaw == owner && !s->dead) Kill(s.get());
}

std::size_t Engine::routineCount() const {
    std::size_t n = 0;
    for (const auto& s : _routines) n += !s->dead;
    // Dead routines can stay in the list until the next sweep, so they are left out of the count.
    return n;
}

void Engine::RunRoutines() {
    // Routines started during the pass have already run up to their first wait and are not visited
    // until the next frame.
    for (std::size_t i = 0, n = _routines.size(); i < n; ++i) {
        RoutineState* s = _routines[i].get();
        if (s->dead) continue;
        Component* owner = s->owner.get();
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            Kill(s);
            continue;
        }
        // A routine that began NextFrame during Update of frame 10 is skipped in that frame's pass
        // and resumes in frame 11.
        if (s->suspendFrame >= Time::frameCount()) continue;
        bool ready = false;
        switch (s->wait) {
            case RoutineState::Wait::Seconds:
                ready = Time::time() >= s->until - 1e-6;
                break;  // float frame times
            case RoutineState::Wait::Frame:
                ready = true;
                break;
            case RoutineState::Wait::Until:
                ready = s->predicate && s->predicate();
                break;
            default:
                ready = true;
                break;
        }
        if (ready) Resume(s);
    }
    // Swept after the loop, as erasing earlier would shift the indices; a state still being
    // resumed is kept.
    std::erase_if(_routines, [](const auto& s) { return s->dead && !s->running; });
}

}  // namespace rg
