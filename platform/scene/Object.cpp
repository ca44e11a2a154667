/*
 * Gives each object a registry slot and generation when it is constructed and retires them when it
 * is destroyed, which is how a Ref notices that its target is gone. Freed slots are reused, and
 * the destroy calls are handed to the Engine.
 */
#include "platform/scene/Object.h"

#include "platform/scene/Engine.h"

namespace rg {

namespace {
struct Registry {
    std::vector<Object::RegistryEntry> entries{1};  // slot 0 and generation 0 are never used
    std::vector<std::uint32_t> freeSlots;
};
Registry& registry() {
    static Registry* r = new Registry();  // never destroyed: objects may be freed during static teardown
    return *r;
}
}  // namespace

Object::Object() { Register(); }
// Only the name is copied; the copy registers for a slot and generation of its own.
Object::Object(const Object& other) : name(other.name) { Register(); }

void Object::Register() {
    Registry& r = registry();
    if (!r.freeSlots.empty()) {
        _slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        _slot = static_cast<std::uint32_t>(r.entries.size());
        r.entries.emplace_back();
        // Growing the vector can move its entries, so the pointer and size that Resolve reads are
        // refreshed here. Reusing a slot moves nothing.
        _registry = r.entries.data();
        _registrySize = static_cast<std::uint32_t>(r.entries.size());
    }
    RegistryEntry& e = r.entries[_slot];
    // A slot's first object gets generation 1, its destruction makes it 2 and the next object gets
    // 3, so an old handle holding 1 cannot match.
    _generation = ++e.generation;
    e.object = this;
}

Object::~Object() {
    Registry& r = registry();
    RegistryEntry& e = r.entries[_slot];
    e.object = nullptr;
    ++e.generation;  // every handle to this object now resolves to nothing
    r.freeSlots.push_back(_slot);
}

void Object::Destroy(GameObject* obj) { Engine::Get().DestroyDeferred(obj); }
void Object::Destroy(Component* comp) { Engine::Get().DestroyDeferred(comp); }
void Object::Destroy(GameObject* obj, float delaySeconds) { Engine::Get().DestroyLater(obj, delaySeconds); }
void Object::DestroyImmediate(GameObject* obj) { Engine::Get().DestroyNow(obj); }
void Object::DestroyImmediate(Component* comp) { Engine::Get().DestroyNow(comp); }

}  // namespace rg
