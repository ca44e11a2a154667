#include "platform/scene/Object.h"

#include "platform/scene/Engine.h"

namespace rg {

namespace {
struct Registry {
    std::vector<Object*> objects{nullptr};      // slot 0 is never used
    std::vector<std::uint32_t> generations{0};  // generation 0 is never used
    std::vector<std::uint32_t> freeSlots;
};
Registry& registry() {
    static Registry* r = new Registry();  // never destroyed: objects may be freed during static teardown
    return *r;
}
}  // namespace

Object::Object() { Register(); }
Object::Object(const Object& other) : name(other.name) { Register(); }

void Object::Register() {
    Registry& r = registry();
    if (!r.freeSlots.empty()) {
        _slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        _slot = static_cast<std::uint32_t>(r.objects.size());
        r.objects.push_back(nullptr);
        r.generations.push_back(0);
    }
    _generation = ++r.generations[_slot];
    r.objects[_slot] = this;
}

Object::~Object() {
    Registry& r = registry();
    r.objects[_slot] = nullptr;
    ++r.generations[_slot];  // every handle to this object now resolves to nothing
    r.freeSlots.push_back(_slot);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    const Registry& r = registry();
    if (slot == 0 || slot >= r.objects.size() || r.generations[slot] != generation) return nullptr;
    return r.objects[slot];
}

void Object::Destroy(GameObject* obj) { Engine::Get().DestroyDeferred(obj); }
void Object::Destroy(Component* comp) { Engine::Get().DestroyDeferred(comp); }
void Object::Destroy(GameObject* obj, float delaySeconds) { Engine::Get().DestroyLater(obj, delaySeconds); }
void Object::DestroyImmediate(GameObject* obj) { Engine::Get().DestroyNow(obj); }
void Object::DestroyImmediate(Component* comp) { Engine::Get().DestroyNow(comp); }

}  // namespace rg
