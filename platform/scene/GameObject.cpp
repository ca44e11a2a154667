/*
 * Creates, copies, searches and tears down trees of game objects, and keeps each object's cached
 * active state in step with its parents. Create enters a new object as a root of a scene and
 * reports its Transform to the Engine. Instantiate builds on Create, parenting and Attach, inside
 * an Engine batch that holds back Awake and OnEnable until the copy's references have been
 * remapped. A parent owns its children through its Transform, while a scene's root list holds
 * plain pointers.
 */
#include "platform/scene/GameObject.h"

#include <functional>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {
// Null means that no scene is being built, and Create falls back to the active scene.
Scene* g_buildingScene = nullptr;
}

void SetBuildingScene(Scene* s) {
    g_buildingScene = s;
}
Scene* BuildingScene() {
    return g_buildingScene;
}

// The Transform is put in place without Attach, so the Engine hears nothing here. Create reports
// it once the scene is set; CreateTemplate does not report it at all.
GameObject::GameObject() {
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_gameObject = this;
    _components.push_back(std::move(t));
}

// Components go from last to first, so the Transform, added first by the constructor, outlives the
// others.
GameObject::~GameObject() {
    // Children first: they are owned by this object through its transform.
    while (!_transform->_children.empty()) {
        Transform* child = _transform->_children.back();
        _transform->_children.pop_back();
        child->_parent = nullptr;
        delete child->gameObject();
    }
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(const std::string& name) {
    auto* g = new GameObject();
    g->name = name;
    Engine& e = Engine::Get();
    // The scene being built wins, so an additive load fills its own scene while another one stays
    // active.
    Scene* s = g_buildingScene ? g_buildingScene : e.EnsureActiveScene();
    g->_scene = s;
    s->AddRoot(g);
    e.OnComponentAttached(g->_transform);
    return g;
}

GameObject* GameObject::CreateTemplate(const std::string& name) {
    auto* g = new GameObject();
    g->name = name;
    Scene* s = Engine::Get().templateScene();
    g->_scene = s;
    s->AddRoot(g);
    return g;
}

namespace {
// Copies one object, then its children below it, and records each old and new pair in remap.
// References still point at the originals when this returns: a component may refer to an object
// that is copied later, so RemapTree runs only after the whole tree exists.
GameObject* CloneTree(const GameObject* src, Transform* parent, RefRemap& remap) {
    GameObject* g = GameObject::Create(src->name);
    g->tag = src->tag;
    g->layer = src->layer;
    Transform* t = g->transform();
    const Transform* st = src->transform();
    t->SetLocalPosition(st->localPosition());
    t->SetLocalRotation(st->localRotation());
    t->SetLocalScale(st->localScale());
    remap.Add(st, t);
    remap.Add(src, g);
    if (parent) t->SetParent(parent, false);
    if (!src->activeSelf()) g->SetActive(false);
    for (const auto& c : src->components()) {
        // Create has already made the copy's Transform. Components waiting to be destroyed are not
        // copied and get no entry in remap.
        if (c.get() == st || c->destroyPending()) continue;
        std::unique_ptr<Component> copy = c->Clone();
        remap.Add(c.get(), copy.get());
        g->AttachClone(std::move(copy));
    }
    for (int i = 0; i < st->childCount(); ++i) CloneTree(st->GetChild(i)->gameObject(), t, remap);
    return g;
}
void RemapTree(GameObject* g, const RefRemap& remap) {
    for (const auto& c : g->components()) c->RemapRefs(remap);
    for (int i = 0; i < g->ChildCount(); ++i) RemapTree(g->ChildObject(i), remap);
}
}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    Engine& e = Engine::Get();
    e.BeginBatch();
    RefRemap remap;
    GameObject* g = CloneTree(original, parent, remap);
    // Must come before EndBatch, or Awake could run with references that still lead into the
    // original.
    RemapTree(g, remap);
    e.EndBatch();
    return g;
}

GameObject* GameObject::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                    Transform* parent) {
    if (!original) return nullptr;
    Engine& e = Engine::Get();
    e.BeginBatch();
    RefRemap remap;
    GameObject* g = CloneTree(original, parent, remap);
    // Placed before the batch ends, so Awake already finds the requested position and rotation.
    g->transform()->SetPosition(position);
    g->transform()->SetRotation(rotation);
    RemapTree(g, remap);
    e.EndBatch();
    return g;
}

GameObject* GameObject::Find(const std::string& name) {
    std::function<GameObject*(GameObject*)> visit = [&](GameObject* g) -> GameObject* {
        // An inactive or dying object hides its whole subtree from the search. The walk tests a
        // parent before its children and finishes one root before the next.
        if (!g->activeInHierarchy() || g->_destroyPending) return nullptr;
        if (g->name == name) return g;
        for (int i = 0; i < g->ChildCount(); ++i)
            if (GameObject* f = visit(g->ChildObject(i))) return f;
        return nullptr;
    };
    for (const auto& s : Engine::Get().scenes())
        for (GameObject* root : s->rootObjects())
            if (GameObject* f = visit(root)) return f;
    return nullptr;
}

// Only the root's _scene is read, so the field of a child may be out of date without harm.
Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->_transform->parent()) g = g->_transform->parent()->gameObject();
    return g->_scene;
}

bool GameObject::isTemplate() const {
    return scene() == Engine::Get().templateScene();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = _transform->parent();
    bool now = _activeSelf && (!p || p->gameObject()->activeInHierarchy());
    // Activating a child of an inactive parent stops here: the result is still false, so neither
    // the subtree nor the Engine is touched.
    if (now == _activeInHierarchy) return;
    std::function<void(GameObject*)> apply = [&](GameObject* g) {
        const Transform* gp = g->_transform->parent();
        // A parent is updated before its children, which read its new value. A child switched off
        // itself stays inactive when its parent comes on.
        g->_activeInHierarchy = g->_activeSelf && (!gp || gp->gameObject()->_activeInHierarchy);
        for (int i = 0; i < g->ChildCount(); ++i) apply(g->ChildObject(i));
    };
    apply(this);
    Engine::Get().OnActiveChanged(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    std::uint8_t events = raw->ContactEvents();
    // Counts only when a new bit appears: with 1 held, adding 3 leaves bit 2 and counts once,
    // while adding 1 again counts nothing.
    if (events & ~_contactEvents) ++_contactListenersAdded;
    _contactEvents |= events;
    _components.push_back(std::move(c));
    Engine::Get().OnComponentAttached(raw);
}

// Gives CloneTree, a free function, a way to the private Attach.
void GameObject::AttachClone(std::unique_ptr<Component> c) {
    Attach(std::move(c));
}

bool GameObject::IsGone(const Component* c) {
    return c->_destroyed;
}

GameObject* GameObject::ParentObject() const {
    return _transform->parent() ? _transform->parent()->gameObject() : nullptr;
}
int GameObject::ChildCount() const {
    return _transform->childCount();
}
GameObject* GameObject::ChildObject(int index) const {
    Transform* child = _transform->GetChild(index);
    return child ? child->gameObject() : nullptr;
}

}  // namespace rg
