/*
 * Mirrors the manager's offered list by discarding all rows and copying the template once per
 * record. The manager asks for this at its start and after each claim, while opening the panel
 * only redraws the rows it has. Rows share their records with the manager, so a redraw picks up
 * the present state.
 */
#include "achievements/AchievementPanel.h"

#include "achievements/Achievement.h"
#include "achievements/AchievementManager.h"
#include "achievements/AchievementPanelItem.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace rg {

void AchievementPanel::InitializeAchievementItems() {
    DestroyPanelItems();
    panelItems = {};
    AchievementPanelItem* rowTemplate = panelItemTemplate.get();
    GameObject* container = contentContainer.get();
    if (!rowTemplate || !container) {
        Log::Error("AchievementPanel: the row template or the content container is missing; no rows are shown.");
        return;
    }
    for (const auto& achievement : AchievementManager::Instance()->GetCurrentAchievements()) {
        GameObject* copy = GameObject::Instantiate(rowTemplate->gameObject(), container->transform());
        auto* row = copy->GetComponent<AchievementPanelItem>();
        row->SetAchievement(achievement);
        panelItems.emplace_back(row);
    }
    // Only the order on screen changes; panelItems keeps the list's order. Moving rewarded rows to
    // the end one by one preserves their sequence: first A goes last, then B goes behind it.
    for (const Ref<AchievementPanelItem>& row : panelItems)
        if (row && row->GetAchievement() && row->GetAchievement()->IsRewarded()) row->transform()->SetAsLastSibling();
}

void AchievementPanel::OnEnable() {
    bool shown = false;
    for (const Ref<AchievementPanelItem>& row : panelItems) {
        if (!row) continue;
        row->Refresh();
        const Achievement* a = row->GetAchievement();
        // Once a row has been scrolled to, the loop still goes on, because the remaining rows need
        // their refresh.
        if (shown || !a || !a->IsAchieved() || a->IsRewarded()) continue;
        if (ScrollRect* scroll = scrollRect.get()) scroll->ScrollIntoView(row->GetComponent<RectTransform>());
        shown = true;
    }
}

void AchievementPanel::DestroyPanelItems() {
    for (const Ref<AchievementPanelItem>& row : panelItems)
        if (row) Destroy(row->gameObject());
    panelItems.clear();
}

void AchievementPanel::RemapRefs(const RefRemap& remap) {
    remap(panelItemTemplate);
    remap(contentContainer);
    remap(scrollRect);
    remap(panelItems);
}

}  // namespace rg
