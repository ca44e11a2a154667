#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class Button;

// Shows the focus circle (the sixth child) of the last pressed button among the buttons
// below its object, and hides the others'.
class LevelFocusCircleRevealer : public Component {
    RG_COMPONENT(LevelFocusCircleRevealer)

public:
    std::vector<Ref<Button>> levelBtns;  // found at start: this object's and its active descendants' buttons

    void Start() override;
    // Shows the focus circle of btn only.
    void ToggleButtons(Button* btn, const std::vector<Ref<Button>>& btns);

    void RemapRefs(const RefRemap& remap) override { remap(levelBtns); }
};

}  // namespace rg
