#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/tween/Sequence.h"

namespace rg {

class GameManager;

// A rotating pin inside a shape: a passing ball pays the shape's value and the pin swings
// aside; a ball coming head-on is sent back. It hides while a neighbouring shape covers it.
class PinSystem : public Component {
    RG_COMPONENT(PinSystem)

public:
    Ref<GameManager> _gm;
    Vector3 _pinDirection;
    bool isActive = true;
    Sequence sequence;  // the current swing
    Vector3 startRot;   // local Euler angles at the start step
};

}  // namespace rg
