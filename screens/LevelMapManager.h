#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class Button;
class GameObject;

// The level map: one button per level, the chosen level marked by its focus circle, and a
// play button that goes back to the board or loads the chosen level.
//
// Each level button's object carries its focus circle as its sixth child. The map never
// selects or loads a level above the game manager's last level, even when "_unlockedLevel"
// has gone past it after the game restarted from the last level.
class LevelMapManager : public Component {
    RG_COMPONENT(LevelMapManager)

public:
    std::vector<Ref<Button>> levelBtns;  // entry i is the button of level i + 1
    int selectedLevel = 0;               // the level the play button starts, from 1

    // The focus circle is child 5 of a level button's object.
    static constexpr int kFocusCircleChild = 5;

    void Start() override;

    // Selects the level of a map button (bound to every level button's click).
    void ToggleButtons(Button* btn);
    // Plays the selected level: back to the board when it is the current one, else loads it.
    void StartLevel();

    void RemapRefs(const RefRemap& remap) override { remap(levelBtns); }

private:
    void SetButtonEvents();
    void SetLastLevelSelection();
    void OpenUnlockedLevels();

    // The highest level the map may offer: the game's last level, within the buttons there are.
    int LastOfferedLevel() const;
    static int MaxLevel();
    static void ShowFocusCircle(const Button* btn, bool shown);
};

}  // namespace rg
