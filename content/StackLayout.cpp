/*
 * Places the active children one step apart, counting only those, so a hidden row leaves no gap.
 */
#include "content/StackLayout.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace rg {

void StackLayout::LateUpdate() {
    Arrange();
}

void StackLayout::Arrange() {
    int n = 0;
    for (int i = 0; i < gameObject()->ChildCount(); ++i) {
        GameObject* child = gameObject()->ChildObject(i);
        if (!child->activeSelf()) continue;
        if (auto* r = child->GetComponent<RectTransform>()) r->SetAnchoredPosition(first + step * static_cast<float>(n));
        // An active child without a RectTransform still uses up a slot.
        ++n;
    }
}

}  // namespace rg
