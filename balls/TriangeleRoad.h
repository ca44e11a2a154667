#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rg {

class GameManager;

// A road piece that turns a ball by where it came from and pays the shape's value.
class TriangeleRoad : public Component {
    RG_COMPONENT(TriangeleRoad)

public:
    Ref<GameManager> _gm;
    Vector3 _ballDirection;
    Vector3 _Direction;
    Vector3 _DirectionRot;
    Vector3 _reverseDirection;
    Vector3 _reverseDirectionRot;
};

}  // namespace rg
