#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/tween/Sequence.h"

namespace rg {

class GameManager;

// The exit flap of a shape: pays its value for every ball that enters, even during its
// flip, and restarts the flip each time.
class FinishPin : public Component {
    RG_COMPONENT(FinishPin)

public:
    Ref<GameManager> _gm;
    Sequence sequence;                // the current flip
    double pinVal = 1;                // gold per ball
    Vector3 startRot;                 // local Euler angles the flip returns to

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider* other) override;

private:
    void ShowRewardText(double val);
};

}  // namespace rg
