#pragma once

#include <map>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace rg {

class ObjectSpawn;

// Once the tutorial is done, shows a bonus balloon every cooldownTime seconds of game time;
// the balloon restarts the countdown when it goes.
class BonusShapeSpawner : public Component {
    RG_COMPONENT(BonusShapeSpawner)

public:
    Ref<ObjectSpawn> objectSpawn;
    // Carries a RewardBalloon; its first child holds one hidden shape picture per shape index.
    Ref<GameObject> shapeBalloonTemplate;
    float cooldownTime = 120;
    float curTime = 0;  // seconds still to count
    std::map<float, WaitSeconds> waitDictionary;

    void Start() override;
    // Counts a full cooldown again and then shows the next balloon.
    void ReSpawnBalloon();

private:
    Routine Countdown();
    void SpawnBonusShape();
    // One wait per duration, made on first use, so that the ticks allocate nothing.
    const WaitSeconds& GetWait(float time);

    RoutineHandle _countdown;
};

}  // namespace rg
