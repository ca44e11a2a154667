#pragma once

#include "platform/scene/Component.h"

namespace rg {

// Fades and gates a whole subtree: its alpha multiplies into every widget below it, and
// with interactable or blocksRaycasts off the subtree's buttons do not take presses.
class CanvasGroup final : public Component {
    RG_COMPONENT(CanvasGroup)

public:
    float alpha() const { return _alpha; }
    // Clamped to [0, 1].
    void SetAlpha(float a) { _alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    // Off: the buttons below ignore presses, which still stop here (they do not fall through).
    bool interactable = true;
    // Off: the widgets below are invisible to hit testing; presses reach what lies beneath.
    bool blocksRaycasts = true;
    // On: the groups above this one are not counted.
    bool ignoreParentGroups = false;

private:
    float _alpha = 1;
};

}  // namespace rg
