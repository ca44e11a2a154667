#pragma once

#include "platform/scene/Component.h"

namespace rg {

// A claim marker: two pictures shown together while a reward waits, hidden otherwise.
class AchievementCupAnimation : public Component {
    RG_COMPONENT(AchievementCupAnimation)

public:
    Ref<GameObject> menuInfo;
    Ref<GameObject> cupInfo;

    void StartCupAnim();
    void StopCupAnim();

    void RemapRefs(const RefRemap& remap) override;
};

}  // namespace rg
