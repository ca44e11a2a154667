/*
 * Reaches a graphic's canvas through the RectTransform on its object and multiplies its opacity
 * down the tree.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace rg {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    RectTransform* r = rectTransform();
    return r ? r->canvas() : nullptr;
}

float Graphic::EffectiveAlpha() const {
    float a = _color.a;
    for (GameObject* g = gameObject(); g; g = g->ParentObject()) {
        bool stop = false;
        // Groups on one object all count before the walk stops: colour alpha 0.8 with two groups
        // at 0.5 gives 0.2.
        for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            a *= cg->alpha();
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    return a;
}

}  // namespace rg
