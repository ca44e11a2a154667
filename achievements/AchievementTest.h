#pragma once

#include "platform/scene/Component.h"

namespace rg {

class Text;

// Desktop debugging aid: shows how the largest float and its overflow read as text.
// V sets gold to four times the largest float, B takes the largest float off it again.
class AchievementTest : public Component {
    RG_COMPONENT(AchievementTest)

public:
    Ref<Text> cashText;
    float gold = 0;
    float maxFloat = 0;

    void Start() override;
    void Update() override;

    void RemapRefs(const RefRemap& remap) override { remap(cashText); }

private:
    void Show(float value);
};

}  // namespace rg
