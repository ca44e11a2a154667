#pragma once

#include "platform/scene/Component.h"

namespace rg {

// A trigger zone that condemns every ball entering it; the ball's own frame step then
// destroys it (unless that step refills its health).
class BallKill : public Component {
    RG_COMPONENT(BallKill)

public:
    void OnTriggerEnter(Collider* other) override;
};

}  // namespace rg
