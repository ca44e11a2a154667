/*
 * Draws one record into a row and turns a click into a claim. SetAchievement fills the texts and
 * icons of both looks, so changing the look only means changing which panel is active. The claim
 * goes to the manager by title, and the manager pays, saves and rebuilds the rows.
 */
#include "achievements/AchievementPanelItem.h"

#include "achievements/Achievement.h"
#include "achievements/AchievementGoldReward.h"
#include "achievements/AchievementManager.h"
#include "core/GameCurrencyFormatter.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rg {

namespace {
// Gives null for an index past the end as well as for an empty reference, so the lists may be
// shorter than achievementPanels and callers need just one test.
template <class T>
T* At(const std::vector<Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
}  // namespace

void AchievementPanelItem::Awake() {
    // Bound here rather than in the template: a copied listener would still call the template.
    if (Button* button = claimButton.get()) {
        // The listener holds a Ref and tests it at each click, so a click that arrives after the
        // row is destroyed does nothing.
        Ref<AchievementPanelItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ClaimReward();
        });
    }
}

void AchievementPanelItem::SetAchievement(std::shared_ptr<Achievement> newAchievement) {
    achievement = std::move(newAchievement);
    const Achievement* a = achievement.get();
    // Without a record the texts, icons and button stay as they were.
    if (!a) return;

    // Stays empty for a rewarded record, which clears the amount in both looks.
    std::string reward;
    if (!a->IsRewarded()) {
        // What a claim credits now, in the HUD's money format.
        if (const auto* gold = dynamic_cast<const AchievementGoldReward*>(a->Reward()))
            reward =
                GameCurrencyFormatter::GetCurrencyString(GameManager::Instance()->CreditedGold(gold->GetGoldAmount()));
        else
            Log::Error("AchievementPanelItem: \"" + a->Title() + "\" has no gold reward to show.");
    }
    for (std::size_t i = 0; i < achievementPanels.size(); ++i) {
        if (Text* t = At(titleTexts, i)) t->SetText(a->Title());
        if (Image* icon = At(achievementIcons, i)) icon->sprite = a->AchievementIcon();
        if (Text* t = At(goldEarnedTexts, i)) t->SetText(reward);
    }

    const bool claimable = a->IsAchieved() && !a->IsRewarded();
    if (Button* button = claimButton.get()) {
        // The button is live only between achieving and claiming; before and after that it is
        // disabled and shows sprite 1.
        button->SetInteractable(claimable);
        const std::size_t bg = claimable ? 0 : 1;
        if (Image* image = button->image(); image && bg < btnBgs.size()) image->sprite = btnBgs[bg];
    }
    if (a->IsRewarded()) ShowRewardedLook();
}

void AchievementPanelItem::ClaimReward() {
    if (!achievement) return;
    // The claim rebuilds the panel; this row is already on its way out and keeps the
    // rewarded look until the end of the frame.
    const std::string title = achievement->Title();
    AchievementManager::Instance()->ClaimAchievementReward(title);
    ShowRewardedLook();
}

// There is no way back to entry 0 in this class, which suits a record that only moves forward.
void AchievementPanelItem::ShowRewardedLook() {
    if (GameObject* g = At(achievementPanels, 0)) g->SetActive(false);
    if (GameObject* g = At(achievementPanels, 1)) g->SetActive(true);
}

void AchievementPanelItem::RemapRefs(const RefRemap& remap) {
    remap(achievementPanels);
    remap(titleTexts);
    remap(achievementIcons);
    remap(goldEarnedTexts);
    remap(claimButton);
}

}  // namespace rg
