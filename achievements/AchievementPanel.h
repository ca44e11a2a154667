#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class AchievementPanelItem;

// The achievement screen: one row per current achievement, those not yet rewarded first,
// then the rewarded ones, each group in catalogue order.
class AchievementPanel : public Component {
    RG_COMPONENT(AchievementPanel)

public:
    Ref<AchievementPanelItem> panelItemTemplate;  // every row is a copy of it
    Ref<GameObject> contentContainer;             // the rows' parent
    std::vector<Ref<AchievementPanelItem>> panelItems;  // the rows now, in creation order

    // Replaces every row by new rows for the manager's current achievements.
    void InitializeAchievementItems();

    void RemapRefs(const RefRemap& remap) override;

private:
    // Rows go at the end of the frame; until then they can still be touched.
    void DestroyPanelItems();
};

}  // namespace rg
