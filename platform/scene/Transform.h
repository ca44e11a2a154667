#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rg {

// Position, rotation and scale of a GameObject relative to its parent. Every GameObject has
// exactly one; the world matrix is cached and recomputed when the object or a parent moves.
class Transform final : public Component {
    RG_COMPONENT(Transform)

public:
    // Hears every change of a transform's world matrix (its own moves and its parents'): a
    // system that keeps something derived from it, such as the collision world, watches
    // the transforms it needs instead of polling them.
    class Watcher {
    public:
        virtual void TransformChanged(std::uint32_t token) = 0;

    protected:
        ~Watcher() = default;
    };

    Transform() = default;
    Transform(const Transform& other);

    Transform* parent() const { return _parent; }
    // Reparents; with worldPositionStays the world position, rotation and scale are kept,
    // otherwise the local values are kept. nullptr moves the object to its scene's root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale as the product of the local scales (sign kept).
    Vector3 lossyScale() const;

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    // Rotates by Euler angles in degrees about the local axes.
    void Rotate(Vector3 euler) { SetLocalRotation(_localRotation * Quaternion::Euler(euler)); }

    // Increases whenever the world matrix of this transform changes.
    unsigned changeCount() const { return _changeCount; }
    // One watcher at a time, told the token on each change; nullptr stops watching. A copy
    // of the transform is not watched.
    void SetWatcher(Watcher* watcher, std::uint32_t token) {
        _watcher = watcher;
        _watchToken = token;
    }
    Watcher* watcher() const { return _watcher; }
    std::uint32_t watchToken() const { return _watchToken; }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void Changed() {
        ++_changeCount;
        if (_watcher) _watcher->TransformChanged(_watchToken);
    }
    void DetachFromParent();

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4x4 _world;
    mutable bool _dirty = true;
    // Only the translation of _world is stale: the local position alone changed since it
    // was last built (a ball rolling, a tween moving a piece).
    mutable bool _moved = false;
    unsigned _changeCount = 0;
    Watcher* _watcher = nullptr;
    std::uint32_t _watchToken = 0;
};

}  // namespace rg
