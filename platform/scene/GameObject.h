#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/ClassCast.h"
#include "platform/scene/Object.h"

namespace rg {

class Component;
class Transform;
class Scene;

// The scene that GameObject::Create puts new roots into while a scene is being built.
void SetBuildingScene(Scene* s);
Scene* BuildingScene();

// A node of the scene: a name, a tag, a layer, an active flag, a Transform and components.
class GameObject final : public Object {
public:
    // Creates an active object at the root of the scene being built or the active scene.
    static GameObject* Create(const std::string& name = "GameObject");
    // Creates an object in the template store: it never runs, it is only copied.
    static GameObject* CreateTemplate(const std::string& name);
    // Deep copy of a tree with its components; the copy lives in the active scene.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    // The first active object of that name in the loaded scenes.
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    Transform* transform() const { return _transform; }
    Scene* scene() const;
    bool isTemplate() const;

    std::string tag = "Untagged";
    int layer = 0;
    // Hide flags of an engine-made helper object (61: hidden and never saved).
    int hideFlags = 0;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = ClassCast<T>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = ClassCast<T>(c.get()); t && !IsGone(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its parents up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This object first, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // The physics messages some component of this object has handled since it was added
    // (Component::ContactEvent bits; a component that leaves does not narrow them).
    std::uint8_t contactEvents() const { return _contactEvents; }
    // Counts the times an object gained a kind of physics message to listen to: the
    // collision world keeps what its objects listen to and looks again when this changes.
    static std::uint32_t contactListenersAdded() { return _contactListenersAdded; }
    // Hierarchy shortcuts that do not need the Transform's declaration.
    GameObject* ParentObject() const;
    int ChildCount() const;
    GameObject* ChildObject(int index) const;  // nullptr when there is no such child

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject();
    void Attach(std::unique_ptr<Component> c);

public:
    // Adds a component made by Component::Clone (instantiation).
    void AttachClone(std::unique_ptr<Component> c);

private:
    static bool IsGone(const Component* c);
    void RefreshActiveInHierarchy();

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;  // set on roots; children take their root's scene
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    std::uint8_t _contactEvents = 0;
    static inline std::uint32_t _contactListenersAdded = 0;
};

}  // namespace rg

#include "platform/scene/Component.h"

namespace rg {

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->ParentObject()) {
        if (!includeInactive && !g->activeInHierarchy()) continue;
        if (T* c = g->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (int i = 0, n = ChildCount(); i < n; ++i)
        if (T* c = ChildObject(i)->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (int i = 0, n = ChildCount(); i < n; ++i)
        for (T* c : ChildObject(i)->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

}  // namespace rg
