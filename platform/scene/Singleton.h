#pragma once

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneQuery.h"

namespace rg {

// Base of a scene singleton. Instance() finds the first active T in the loaded scenes
// (logging an error when there are several), or makes a hidden object with a T when there
// is none. A destroyed instance counts as absent, so after a scene load the next call
// finds the new scene's instance.
template <class T>
class Singleton : public Component {
public:
    static T* Instance() {
        if (!_instance) {
            std::vector<T*> found = FindObjectsOfType<T>();
            if (!found.empty()) {
                _instance = found.front();
                if (found.size() >= 2) Log::Error("There is more than one " + TypeNameOf<T>() + " in the scene.");
            }
            if (!_instance) {
                GameObject* g = GameObject::Create(TypeNameOf<T>());
                g->hideFlags = 61;  // hidden and never saved
                _instance = g->AddComponent<T>();
            }
        }
        return _instance.get();
    }
    // The instance found or made by Instance() and still alive, or null: never makes one.
    static T* Existing() { return _instance.get(); }

private:
    static inline Ref<T> _instance;
};

}  // namespace rg
