#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class Button;
class InheritUpgradeBase;
class Text;

// Shows the upgrades kept across levels (inherited income, offline earnings, ball speed, tap
// speed) on the upgrade panel, which the HUD's own refresh leaves alone: each frame the panel
// is open, a row reads "Max" at its last level and otherwise its price, its button is
// interactable while the gold covers it, and its detail line tells the level, what it gives
// now and what the next step gives.
class UpgradePanelTexts : public Component {
    RG_COMPONENT(UpgradePanelTexts)

public:
    // What a row's effect table holds, for its detail line.
    enum class Effect { Percent, GoldPerHour, Speed };
    struct Row {
        Ref<InheritUpgradeBase> upgrade;
        Ref<Button> button;
        Ref<Text> price;
        Ref<Text> detail;
        std::vector<double> effects;  // by upgrade level
        Effect effect = Effect::Percent;
    };
    std::vector<Row> rows;

    void Update() override;
    void RemapRefs(const RefRemap& remap) override;
    // Refreshes every row now.
    void Refresh();
    // A row's detail line: "Level 3: +15% gold, next +20%", "Level 1: $10/h, next $36/h",
    // "Level 2: speed x1.42, next x1.54"; at the last step "..., the top step".
    static std::string Detail(int level, const std::vector<double>& effects, Effect effect);
};

}  // namespace rg
