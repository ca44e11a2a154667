/*
 * Keeps each transform's local pose, its links to parent and children, and a lazily built world
 * matrix. Setters only store values and raise flags, on this transform and down through its
 * descendants; the matrix is rebuilt when next read, pulling the parent's matrix up to date first.
 * World-space setters convert into the parent's space and go through the local ones. Reparenting
 * also keeps the scene's root list in step, since an object is listed there only while it has no
 * parent.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <sstream>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rg {

// Only the local pose is copied: the new transform has no parent or children, and its matrix
// starts dirty.
Transform::Transform(const Transform& other)
    : Component(other),
      _localPosition(other._localPosition),
      _localRotation(other._localRotation),
      _localScale(other._localScale) {}

// Descends even where a child is already dirty, because every change must still reach the change
// counts and watchers.
void Transform::MarkDirty() {
    Changed();
    _dirty = true;
    for (Transform* c : _children) c->MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        // The full product already includes the position, so a pending translation update is
        // dropped too.
        _dirty = false;
        _moved = false;
    } else if (_moved) {
        // The parent has not changed since (that would have marked this one dirty), so the
        // product's last column is the parent's matrix applied to the position, to the bit.
        Vector3 t = _parent ? _parent->localToWorldMatrix().MultiplyPoint3x4(_localPosition) : _localPosition;
        _world.at(0, 3) = t.x;
        _world.at(1, 3) = t.y;
        _world.at(2, 3) = t.z;
        _moved = false;
    }
    return _world;
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    Changed();
    // A dirty matrix will be rebuilt from the new position anyway; the cheaper flag is for one
    // that is otherwise current.
    if (!_dirty) _moved = true;
    // Children need the full rebuild, as their matrices were multiplied by this one.
    for (Transform* c : _children) c->MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q;
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    return localToWorldMatrix().GetColumn3(3);
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    Quaternion q = _localRotation;
    // Ancestors multiply from the left, giving root * ... * parent * local.
    for (const Transform* t = _parent; t; t = t->_parent) q = t->_localRotation * q;
    return q;
}

void Transform::SetRotation(Quaternion q) {
    // Solves parent * local = q for the local rotation.
    SetLocalRotation(_parent ? _parent->rotation().Inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent) s = Vector3::Scale(s, t->_localScale);
    return s;
}

void Transform::DetachFromParent() {
    if (_parent) {
        std::erase(_parent->_children, this);
        _parent = nullptr;
    } else if (gameObject()->_scene) {
        gameObject()->_scene->RemoveRoot(gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (const Transform* t = parent; t; t = t->_parent)
        if (t == this) return;  // cannot become a child of its own descendant
    // The world pose depends on the old parent, so it must be read before detaching.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Scene* scene = gameObject()->scene();
    DetachFromParent();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
        gameObject()->_scene = nullptr;
    } else {
        gameObject()->_scene = scene;
        scene->AddRoot(gameObject());
    }
    if (worldPositionStays) {
        // The fields are written directly so that the single MarkDirty below announces the whole
        // change once.
        _localPosition = _parent ? _parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = _parent ? _parent->rotation().Inverse() * worldRot : worldRot;
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local 3; under 0 it stays 6, avoiding a
        // division by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    MarkDirty();
    gameObject()->RefreshActiveInHierarchy();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::stringstream ss(path);
    std::string part;
    // "Arm/Hand" looks for a child Arm, then for Hand below it. The first of several equal names
    // wins, and an empty path gives this transform itself.
    while (std::getline(ss, part, '/')) {
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (_parent) {
        list = &_parent->_children;
    } else {
        const auto& roots = gameObject()->scene()->rootObjects();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == gameObject()) return static_cast<int>(i);
        return 0;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
}

// The index counts positions after removal: moving A to 1 in A, B, C leaves B, C, then gives B, A,
// C. Root objects are left as they are.
void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // With three children this passes 3, which the clamp lowers to 2, the end of the list once
    // this one is removed.
    SetSiblingIndex(static_cast<int>(_parent ? _parent->_children.size() : 0));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself; a null ancestor gives
    // false.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

}  // namespace rg
