#pragma once

#include "platform/math/Vector3.h"

namespace rg {

class Collider;
class GameObject;
class Transform;

// The collider a ray hit first, where and how far along the ray.
struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

}  // namespace rg
