#pragma once

#include "platform/scene/Component.h"

namespace rg {

class GameManager;

// The entry flap of a shape: every ball that enters pays the flap's value; the flap flips
// over and back and hears no ball until it is back (0.52 s).
class StartPin : public Component {
    RG_COMPONENT(StartPin)

public:
    Ref<GameManager> _gm;
    double pinVal = 1;                // gold per ball

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

private:
    void ShowRewardText(double val);
};

}  // namespace rg
