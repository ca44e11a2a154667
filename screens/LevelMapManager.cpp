/*
 * Keeps the level map's selection in step with the game manager and the stored progress. Start
 * binds the buttons, selects the current level and enables the unlocked buttons. After that
 * ToggleButtons moves selectedLevel and the focus circle on an accepted press, and StartLevel acts
 * on selectedLevel. Levels count from 1 while levelBtns counts from 0, hence the shifts by one.
 */
#include "screens/LevelMapManager.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "screens/UIManager.h"

namespace rg {

void LevelMapManager::Start() {
    SetButtonEvents();
    SetLastLevelSelection();
    OpenUnlockedLevels();
}

int LevelMapManager::MaxLevel() {
    // At least 1, since std::clamp(x, 1, MaxLevel()) is undefined when the upper bound is below
    // the lower.
    return std::max(1, GameManager::Instance()->maxLevel);
}

int LevelMapManager::LastOfferedLevel() const {
    return std::min(MaxLevel(), static_cast<int>(levelBtns.size()));
}

void LevelMapManager::ShowFocusCircle(const Button* btn, bool shown) {
    if (!btn) return;
    if (GameObject* circle = btn->gameObject()->ChildObject(kFocusCircleChild)) circle->SetActive(shown);
}

void LevelMapManager::SetButtonEvents() {
    const Ref<LevelMapManager> self(this);
    for (const Ref<Button>& btn : levelBtns) {
        if (!btn) continue;
        btn->onClick.AddListener([self, btn] {
            if (self && btn) self->ToggleButtons(btn.get());
        });
    }
}

void LevelMapManager::SetLastLevelSelection() {
    const int curLevel = GameManager::Instance()->curLevel;
    // A stored level past the last one (or below the first) selects the nearest real level,
    // so that play leads somewhere that exists.
    selectedLevel = std::clamp(curLevel, 1, MaxLevel());
    if (selectedLevel != curLevel)
        Log::Warning("LevelMapManager: the current level " + std::to_string(curLevel) + " is outside 1.." +
                     std::to_string(MaxLevel()) + "; level " + std::to_string(selectedLevel) + " is selected.");
    // With fewer buttons than levels the selection still stands, but there is no circle to show.
    if (selectedLevel <= static_cast<int>(levelBtns.size()))
        ShowFocusCircle(levelBtns[static_cast<std::size_t>(selectedLevel - 1)].get(), true);
}

void LevelMapManager::OpenUnlockedLevels() {
    // After the restart from the last level "_unlockedLevel" is one past it: offer no more
    // levels than exist.
    const int unlocked = std::min(PlayerPrefs::GetInt(StoredKeys::unlockedLevel, 0), LastOfferedLevel());
    // With 10 levels, 8 buttons and a stored 11 the limit is 8, so indices 0 to 7 are enabled; a
    // missing key gives 0 and enables none.
    for (int i = 0; i < unlocked; ++i)
        if (Button* btn = levelBtns[static_cast<std::size_t>(i)].get()) btn->SetInteractable(true);
}

void LevelMapManager::ToggleButtons(Button* btn) {
    const auto it =
        std::find_if(levelBtns.begin(), levelBtns.end(), [btn](const Ref<Button>& b) { return b.get() == btn; });
    // btn is tested too because a null one would match an empty entry in the list.
    if (!btn || it == levelBtns.end()) {
        Log::Error("LevelMapManager: the pressed button is not a level button of the map.");
        return;
    }
    const int level = static_cast<int>(it - levelBtns.begin()) + 1;
    if (level > MaxLevel()) {
        Log::Warning("LevelMapManager: level " + std::to_string(level) + " is past the last level " +
                     std::to_string(MaxLevel()) + "; the selection stays on level " + std::to_string(selectedLevel) +
                     ".");
        return;
    }
    // Reached only by an accepted press, so a refused one leaves the old circle in place.
    for (const Ref<Button>& b : levelBtns) ShowFocusCircle(b.get(), false);
    selectedLevel = level;
    ShowFocusCircle(btn, true);
}

void LevelMapManager::StartLevel() {
    GameManager* gm = GameManager::Instance();
    // selectedLevel is public and 0 until Start runs, so it is clamped again here.
    const int level = std::clamp(selectedLevel, 1, MaxLevel());
    if (level != selectedLevel) {
        Log::Warning("LevelMapManager: the selected level " + std::to_string(selectedLevel) + " is outside 1.." +
                     std::to_string(MaxLevel()) + "; level " + std::to_string(level) + " is played.");
        selectedLevel = level;
    }
    if (gm->curLevel == selectedLevel) {
        UIManager::Instance()->OpenGameplayPanel();
        return;
    }
    // The manager and the stored value are both updated before the load, so they already name the
    // new level when it begins.
    gm->curLevel = selectedLevel;
    PlayerPrefs::SetInt(StoredKeys::curLevel, selectedLevel);
    gm->LoadLevel(selectedLevel);
}

}  // namespace rg
