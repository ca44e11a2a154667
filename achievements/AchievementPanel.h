#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class AchievementPanelItem;
class ScrollRect;

// The achievement screen: one row per current achievement, those not yet rewarded first,
// then the rewarded ones, each group in catalogue order.
class AchievementPanel : public Component {
    RG_COMPONENT(AchievementPanel)

public:
    Ref<AchievementPanelItem> panelItemTemplate;        // every row is a copy of it
    Ref<GameObject> contentContainer;                   // the rows' parent
    Ref<ScrollRect> scrollRect;                         // the view the rows scroll under, if any
    std::vector<Ref<AchievementPanelItem>> panelItems;  // the rows now, in creation order

    // Replaces every row by new rows for the manager's current achievements.
    void InitializeAchievementItems();
    // Opening the panel refreshes the rows (a reward's amount follows the income bonus) and
    // brings the first row whose reward waits into view.
    void OnEnable() override;

    void RemapRefs(const RefRemap& remap) override;

private:
    // Rows go at the end of the frame; until then they can still be touched.
    void DestroyPanelItems();
};

}  // namespace rg
