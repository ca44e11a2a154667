/*
 * Forwards a component's enabled changes and routines to the engine, and answers transform and tag
 * queries with null or empty values while it has no game object.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace rg {

// Of Component's own fields only the enabled flag is copied, so a clone starts unattached, not
// awoken and not started.
Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject && !_gameObject->isTemplate()) Engine::Get().OnEnabledChanged(this);
}

const std::string& Component::tag() const {
    // The result is returned by reference, so the fallback must outlive the call.
    static const std::string none;
    return _gameObject ? _gameObject->tag : none;
}

bool Component::CompareTag(const std::string& t) const { return _gameObject && _gameObject->tag == t; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject || !_gameObject->activeInHierarchy() || _destroyed) {
        Log::Error(std::string("Routine couldn't be started because the game object '") +
                   (_gameObject ? _gameObject->name : std::string()) + "' is inactive.");
        return {};
    }
    return Engine::Get().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Get().StopRoutinesOf(this); }

Object* RefRemap::Find(const Object* source) const {
    if (!source) return nullptr;
    auto it = _pairs.find(source);
    // Null for an object outside the copied tree, which makes RefRemap's operator() leave such a
    // reference unchanged.
    return it == _pairs.end() ? nullptr : it->second;
}

void RefRemap::Add(const Object* source, Object* copy) { _pairs[source] = copy; }

}  // namespace rg
