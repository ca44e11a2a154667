#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rg {

class GameObject;
class Component;

// Base of everything that lives in a scene. Each object owns a slot in a registry with a
// generation, so handles (Ref) to it resolve to nothing once it is destroyed.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    std::uint32_t slot() const { return _slot; }
    std::uint32_t generation() const { return _generation; }
    // A unique, never reused id of this object.
    std::uint64_t GetInstanceID() const { return (std::uint64_t(_generation) << 32) | _slot; }

    // Deferred destroy: the object goes away at the end of the current frame.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* comp);
    // Destroys the object once the given seconds of game time have passed.
    static void Destroy(GameObject* obj, float delaySeconds);
    // Immediate destroy: the object is gone when the call returns.
    static void DestroyImmediate(GameObject* obj);
    static void DestroyImmediate(Component* comp);

    // One slot of the registry.
    struct RegistryEntry {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };

    // Registry lookup used by Ref; inline because every handle check in the game goes through it.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= _registrySize) return nullptr;  // slot 0 has generation 0, which no handle holds
        const RegistryEntry& e = _registry[slot];
        return e.generation == generation ? e.object : nullptr;
    }

private:
    // The registry's entries as the lookup sees them, kept in step by Register; constant
    // initialised, so objects made during static start-up find them set.
    static constinit inline const RegistryEntry* _registry = nullptr;
    static constinit inline std::uint32_t _registrySize = 0;

    void Register();
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace rg
