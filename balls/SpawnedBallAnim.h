#pragma once

#include "platform/scene/Component.h"

namespace rg {

// The fall of a new ball from the spawn point into the pipe (4 units per second) and its
// landing in the first free slot.
class SpawnedBallAnim : public Component {
    RG_COMPONENT(SpawnedBallAnim)

public:
    bool isUsed = false;  // the ball has reached the pipe

    void Update() override;
    void OnTriggerEnter(Collider* other) override;
};

}  // namespace rg
