#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace rg {

class GameObject;
class Transform;
class Collider;
struct Collision;
class RefRemap;

// Declares the copy used when an object tree is instantiated from a template, and the frame
// steps and physics messages the class overrides.
// clang-format off
#define RG_COMPONENT(T)                                                                           \
public:                                                                                           \
    std::unique_ptr<::rg::Component> Clone() const override { return std::make_unique<T>(*this); } \
    const char* TypeName() const override { return #T; }                                          \
    std::uint8_t FrameSteps() const override { return ::rg::Component::FrameStepsOf<T>(); } \
    std::uint8_t ContactEvents() const override { return ::rg::Component::ContactEventsOf<T>(); }
// clang-format on

// A piece of behaviour attached to a GameObject. The engine calls its lifecycle steps:
//   Awake      once, when the component exists in a live scene and its object is active
//              (for a scene or an instantiated tree: after every object of it exists);
//   OnEnable   whenever it becomes enabled and its object active in the hierarchy;
//   Start      once, before its first Update (at the next start phase of a frame);
//   FixedUpdate every fixed step of 0.02 s game time;  Update / LateUpdate every frame;
//   OnDisable  when it stops being enabled or active;  OnDestroy  when it is destroyed.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual const char* TypeName() const = 0;

    // The per-frame steps a class overrides, as bits: the engine calls only those (a board
    // holds hundreds of components, few of which have a step of their own).
    enum FrameStep : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kEveryStep = 7 };
    virtual std::uint8_t FrameSteps() const { return kEveryStep; }
    // A step counts as overridden when T or a base between it and Component declares it.
    template <class T>
    static constexpr std::uint8_t FrameStepsOf() {
        using Step = void (Component::*)();
        return (std::is_same_v<decltype(&T::FixedUpdate), Step> ? 0 : kFixedUpdate) |
               (std::is_same_v<decltype(&T::Update), Step> ? 0 : kUpdate) |
               (std::is_same_v<decltype(&T::LateUpdate), Step> ? 0 : kLateUpdate);
    }

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, object active in the hierarchy, awake and not destroyed.
    bool isActiveAndEnabled() const { return _running; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // Timed routines owned by this component; they stop when it is destroyed or its object
    // is deactivated. The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // The physics messages a class overrides, as bits: a collision step tells an object only
    // what some component of it listens to (a board's pieces mostly listen to nothing).
    enum ContactEvent : std::uint8_t {
        kTriggerEnter = 1,
        kTriggerStay = 2,
        kTriggerExit = 4,
        kCollisionEnter = 8,
        kEveryContact = 15
    };
    virtual std::uint8_t ContactEvents() const { return kEveryContact; }
    template <class T>
    static constexpr std::uint8_t ContactEventsOf() {
        using Trigger = void (Component::*)(Collider*);
        return (std::is_same_v<decltype(&T::OnTriggerEnter), Trigger> ? 0 : kTriggerEnter) |
               (std::is_same_v<decltype(&T::OnTriggerStay), Trigger> ? 0 : kTriggerStay) |
               (std::is_same_v<decltype(&T::OnTriggerExit), Trigger> ? 0 : kTriggerExit) |
               (std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>
                    ? 0
                    : kCollisionEnter);
    }
    // Lifecycle steps.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The engine tells a listed class (RG_LISTED) when it starts and stops running.
    virtual void ListRunning(bool /*running*/) {}

    // Physics messages (sent to every component of a collider's object).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Points references to objects inside the copied tree at their copies. Override for
    // every Ref field that may point into the component's own template tree.
    virtual void RemapRefs(const RefRemap& /*remap*/) {}

    bool destroyPending() const { return _destroyPending; }
    // Its start step has run.
    bool started() const { return _started; }

private:
    friend class GameObject;
    friend class Engine;
    // A deferred destroy has marked it; it goes at the end of the frame.
    virtual void DestroyMarked() {}

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _running = false;  // OnEnable delivered, OnDisable not yet
    bool _destroyPending = false;
    bool _destroyed = false;
    std::size_t _engineIndex = static_cast<std::size_t>(-1);
    std::uint8_t _frameSteps = 0;                   // FrameSteps(), taken when it joins the engine
    std::uint32_t _stepIndex[3] = {~0u, ~0u, ~0u};  // its places in the engine's step lists

protected:
    std::uint32_t _listIndex = ~0u;  // its place in its class's ComponentList
};

// Maps objects of a template tree to their copies.
class RefRemap {
public:
    Object* Find(const Object* source) const;
    void Add(const Object* source, Object* copy);

    template <class T>
    void operator()(Ref<T>& ref) const {
        if (Object* o = Find(ref.get())) ref = Ref<T>(static_cast<T*>(o));
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) const {
        for (auto& r : refs) (*this)(r);
    }

private:
    std::unordered_map<const Object*, Object*> _pairs;
};

}  // namespace rg

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rg {
template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
}  // namespace rg
