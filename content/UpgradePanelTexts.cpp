/*
 * Polls each upgrade and the current gold every frame, then writes the price text and the button
 * state; references that are not set are skipped one by one.
 */
#include "content/UpgradePanelTexts.h"

#include "core/GameCurrencyFormatter.h"
#include "core/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "upgrades/InheritUpgradeBase.h"

namespace rg {

void UpgradePanelTexts::Update() {
    Refresh();
}

void UpgradePanelTexts::Refresh() {
    GameManager* gm = GameManager::Instance();
    // Without a GameManager the gold counts as 0, which disables every button with a price above
    // that.
    const double gold = gm ? gm->baseCash : 0;
    for (Row& row : rows) {
        InheritUpgradeBase* u = row.upgrade.get();
        if (!u) continue;
        const bool max = u->IsMaxLevel();
        if (Text* t = row.price.get()) t->SetText(max ? "Max" : GameCurrencyFormatter::GetCurrencyString(u->CurrentPrice()));
        // At the last level CurrentPrice is not called, here or for the text.
        if (Button* b = row.button.get()) b->SetInteractable(!max && gold >= u->CurrentPrice());
    }
}

void UpgradePanelTexts::RemapRefs(const RefRemap& remap) {
    for (Row& row : rows) {
        remap(row.upgrade);
        remap(row.button);
        remap(row.price);
    }
}

}  // namespace rg
