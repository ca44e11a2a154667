#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rg {

class GameManager;

// A road that turns a ball by where it came from, lines it up with its socket's centre on
// some shape levels, and pays the shape's value.
class TriangeleRoad : public Component {
    RG_COMPONENT(TriangeleRoad)

public:
    Ref<GameManager> _gm;
    Vector3 _ballDirection;        // the incoming direction that takes the main turn
    Vector3 _Direction;            // new direction after the main turn
    Vector3 _DirectionRot;         // its negation is the new spin
    Vector3 _reverseDirection;     // new direction of a ball from anywhere else
    Vector3 _reverseDirectionRot;  // its negation is that ball's spin

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

private:
    bool _noShapeLogged = false;
};

}  // namespace rg
