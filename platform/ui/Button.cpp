/*
 * Combines the button's own switch with the CanvasGroups above it to decide its tint and whether
 * it may click; EventSystem drives the press flag that is cleared here.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace rg {

void Button::SetInteractable(bool on) {
    _interactable = on;
    if (!on) _pressed = false;
}

Image* Button::image() const {
    if (Image* i = _image.get()) return i;
    return GetComponent<Image>();
}

bool Button::IsInteractableInHierarchy() const {
    if (!_interactable) return false;
    // Starts at the button's own object. Each enabled group on an object is checked before the
    // walk stops, so ignoreParentGroups skips ancestors, not groups beside it.
    for (GameObject* g = gameObject(); g; g = g->ParentObject()) {
        bool stop = false;
        for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            if (!cg->interactable) return false;
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

Color Button::CurrentTint() const {
    if (!IsInteractableInHierarchy()) return disabledTint;
    return _pressed ? pressedTint : normalTint;
}

void Button::Click() {
    if (isActiveAndEnabled() && IsInteractableInHierarchy()) onClick.Invoke();
}

void Button::OnDisable() {
    _pressed = false;
}

}  // namespace rg
