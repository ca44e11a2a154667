/*
 * Redraws the map's rows each frame from the state of their buttons: a button that cannot be
 * pressed counts as locked, which swaps the stars for the padlock and, on the first such row, adds
 * the price held by GameManager.
 */
#include "content/LevelMapLocks.h"

#include "core/GameCurrencyFormatter.h"
#include "core/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rg {

void LevelMapLocks::Update() {
    Refresh();
}

void LevelMapLocks::Refresh() {
    GameManager* gm = GameManager::Instance();
    // Set once the price is written, so with levels 3 to 5 locked just level 3 shows it.
    bool priced = false;
    for (Row& row : rows) {
        const Button* b = row.button.get();
        if (!b) continue;
        const bool locked = !b->interactable();
        if (GameObject* lock = row.lock.get()) lock->SetActive(locked);
        for (const Ref<GameObject>& star : row.stars)
            if (GameObject* s = star.get()) s->SetActive(!locked);
        Text* label = row.label.get();
        if (!label) continue;
        // The first locked level is the one the next purchase opens.
        if (locked && !priced && gm) {
            priced = true;
            label->SetText(row.name + "  " + GameCurrencyFormatter::GetCurrencyString(gm->nextLevelPrice));
        } else {
            label->SetText(row.name);
        }
    }
}

void LevelMapLocks::RemapRefs(const RefRemap& remap) {
    for (Row& row : rows) {
        remap(row.button);
        remap(row.lock);
        remap(row.stars);
        remap(row.label);
    }
}

}  // namespace rg
