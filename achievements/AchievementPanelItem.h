#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class Achievement;
class Button;
class Image;
class Text;

// One row of the achievement panel. It has two looks, each with its title, icon and reward
// text: entry 0 for an achievement not yet rewarded, entry 1 for a rewarded one.
class AchievementPanelItem : public Component {
    RG_COMPONENT(AchievementPanelItem)

public:
    std::vector<Ref<GameObject>> achievementPanels;
    std::vector<std::string> btnBgs;  // claim button sprites: 0 enabled, 1 disabled
    std::vector<Ref<Text>> titleTexts;
    std::vector<Ref<Image>> achievementIcons;
    std::vector<Ref<Text>> goldEarnedTexts;
    Ref<Button> claimButton;

    // The claim button's click claims the row's achievement.
    void Awake() override;

    void SetAchievement(std::shared_ptr<Achievement> newAchievement);
    Achievement* GetAchievement() const { return achievement.get(); }
    // Shows the row's achievement again, as it stands now.
    void Refresh() { SetAchievement(achievement); }
    void ClaimReward();

    void RemapRefs(const RefRemap& remap) override;

private:
    std::shared_ptr<Achievement> achievement;
    void ShowRewardedLook();
};

}  // namespace rg
