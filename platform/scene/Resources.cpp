/*
 * Maps names to templates through Ref handles, so Load gives nullptr both for an unknown name and
 * for a template destroyed since it was registered.
 */
#include "platform/scene/Resources.h"

#include <map>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace rg {

namespace {
std::map<std::string, Ref<GameObject>>& table() {
    static std::map<std::string, Ref<GameObject>> t;
    return t;
}
}  // namespace

// Registering a name again replaces its template.
void Resources::Register(const std::string& name, GameObject* templateObject) { table()[name] = templateObject; }

GameObject* Resources::Load(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second.get();
}

void Resources::Clear() { table().clear(); }

}  // namespace rg
