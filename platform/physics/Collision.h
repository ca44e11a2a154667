#pragma once

#include "platform/math/Vector3.h"

namespace rg {

class Collider;
class GameObject;
class Transform;

// What a component hears when its solid collider first touches another solid collider:
// the other side, where they touch and the normal pointing from the other side towards us.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;
};

}  // namespace rg
