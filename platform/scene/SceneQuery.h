/*
 * Searches the engine's live component list by type and turns a type into a readable name. Both
 * searches skip null entries, components pending destruction and, unless asked otherwise, inactive
 * objects; the two filters must stay alike for them to agree.
 */
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/scene/ClassCast.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace rg {

// Every component of type T on active objects of the loaded scenes, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : Engine::Get().liveComponents()) {
        if (!c || c->destroyPending()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (auto* t = ClassCast<T>(c)) out.push_back(t);
    }
    return out;
}

// Stops at the first match instead of building a list; null when nothing matches.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c : Engine::Get().liveComponents()) {
        if (!c || c->destroyPending()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (auto* t = ClassCast<T>(c)) return t;
    }
    return nullptr;
}

// The unqualified class name of T ("GameManager").
template <class T>
std::string TypeNameOf() {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string n = status == 0 && d ? d : typeid(T).name();
    // The demangler allocates its result with malloc, and free accepts the null of a failed call.
    std::free(d);
    // "rg::GameManager" has its last "::" at 2, so the name starts at 4.
    auto colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

}  // namespace rg
