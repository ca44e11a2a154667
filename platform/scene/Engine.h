#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace rg {

class Component;
class GameObject;
class Scene;

// A platform module that takes part in the frame (physics, tweens, the store, ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After the start phase, before the fixed steps (input and UI events).
    virtual void FrameStart() {}
    // After the FixedUpdate of every component, once per fixed step.
    virtual void FixedStep() {}
    // After Update and the routines of the frame.
    virtual void AfterUpdate() {}
    // After the deferred destroys and scene switches of the frame.
    virtual void EndOfFrame() {}
    // A component is about to be destroyed (its object may be going away too).
    virtual void OnComponentDestroyed(Component*) {}
    // Engine::Reset has destroyed every object; drop whatever state refers to them.
    virtual void OnReset() {}
};

// Owns the loaded scenes, runs the frame and the object lifecycle.
//
// One frame, Step(dt), in this order:
//   1. the clock advances (dt cut to Time::maximumDeltaTime, scaled by the time scale);
//   2. start phase: Start of every component that has not started yet and is running,
//      then each system's FrameStart (input, UI events);
//   3. fixed steps: while the accumulated scaled time holds 0.02 s: FixedUpdate of every
//      component, then each system's FixedStep (physics and its trigger/collision events),
//      then a start phase for components created in them;
//   4. Update of every started, running component, in creation order;
//   5. routines resume (waits of seconds, frames and conditions are tested here);
//   6. each system's AfterUpdate (tweens);
//   7. LateUpdate of every component;
//   8. end of frame: deferred destroys, then a pending single scene load, then each system's
//      EndOfFrame (the store commits the frame's writes).
// Components created during a frame get their Start at the next start phase.
class Engine {
public:
    static Engine& Get();

    void Step(float dt);

    // Destroys every scene and object, clears queues and routines and resets the clock.
    // The template store is kept unless clearTemplates is true.
    void Reset(bool clearTemplates = true);

    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);

    Scene* activeScene() const { return _active; }
    void SetActiveScene(Scene* s) { _active = s; }
    // The active scene, made (empty, "Untitled") when no scene is loaded.
    Scene* EnsureActiveScene();
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
    Scene* templateScene() const { return _templates.get(); }
    Scene* CreateScene(int buildIndex, const std::string& name);
    // Destroys a scene with all its objects now.
    void UnloadScene(Scene* s);

    // Lifecycle of a batch: while a batch is open, new components wait; when the outermost
    // batch ends every waiting component gets Awake and OnEnable in creation order.
    void BeginBatch() { ++_batchDepth; }
    void EndBatch();

    // Every live component, in creation order (entries may be null during a frame).
    const std::vector<Component*>& liveComponents() const { return _components; }

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine r);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(const Component* owner);
    std::size_t routineCount() const;

    void DestroyDeferred(GameObject* obj);
    void DestroyDeferred(Component* c);
    void DestroyLater(GameObject* obj, float delaySeconds);
    void DestroyNow(GameObject* obj);
    void DestroyNow(Component* c);

    // Hooks used by GameObject and Component.
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* root);
    void OnEnabledChanged(Component* c);

    // Runs deferred destroys now (the end-of-frame step on its own; for loaders).
    void FlushDestroys();

    // A started routine (defined in Engine.cpp).
    struct RoutineState;

private:
    Engine();
    void StartPhase();
    void RunRoutines();
    void RunLifecycle(Component* c);  // Awake / OnEnable as the state allows
    void UpdateRunning(Component* c);
    void DestroyTree(GameObject* obj);
    void DestroyComponent(Component* c);
    void Compact();
    bool IsLive(const GameObject* g) const;

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _templates;
    Scene* _active = nullptr;
    std::vector<Component*> _components;
    std::size_t _nullCount = 0;
    // The components with a FixedUpdate, an Update and a LateUpdate of their own, each in
    // creation order (entries may be null during a frame), and the nulls in each.
    std::vector<Component*> _stepLists[3];
    std::size_t _stepNulls[3] = {0, 0, 0};
    // Queues hold handles: their entries may be destroyed before they are served.
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Component>> _pendingAwake;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _destroyComponentQueue;
    std::vector<std::pair<double, Ref<GameObject>>> _timedDestroys;  // due game time, object
    std::vector<EngineSystem*> _systems;
    std::vector<std::unique_ptr<RoutineState>> _routines;
    std::uint64_t _nextRoutineId = 0;
    double _fixedAccumulator = 0;
    int _batchDepth = 0;
    friend class RoutineAccess;
};

}  // namespace rg
