#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class Button;
class InheritUpgradeBase;
class Text;

// Shows the prices of the upgrades kept across levels (inherited income, offline earnings,
// ball speed, tap speed) on the upgrade panel, which the HUD's own refresh leaves alone: each
// frame the panel is open, a row reads "Max" at its last level and otherwise its price, and
// its button is interactable while the gold covers it.
class UpgradePanelTexts : public Component {
    RG_COMPONENT(UpgradePanelTexts)

public:
    struct Row {
        Ref<InheritUpgradeBase> upgrade;
        Ref<Button> button;
        Ref<Text> price;
    };
    std::vector<Row> rows;

    void Update() override;
    void RemapRefs(const RefRemap& remap) override;
    // Refreshes every row now.
    void Refresh();
};

}  // namespace rg
