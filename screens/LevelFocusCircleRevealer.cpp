/*
 * Collects the buttons below its object at start and gives each a click listener that moves the
 * focus circle to the pressed button.
 */
#include "screens/LevelFocusCircleRevealer.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace rg {

namespace {

constexpr int kFocusCircleChild = 5;

void ShowFocusCircle(const Button* btn, bool shown) {
    if (!btn) return;
    if (GameObject* circle = btn->gameObject()->ChildObject(kFocusCircleChild)) circle->SetActive(shown);
}

}  // namespace

void LevelFocusCircleRevealer::Start() {
    levelBtns.clear();
    for (Button* btn : gameObject()->GetComponentsInChildren<Button>()) levelBtns.emplace_back(btn);
    // Captured as a reference and tested in the listener, so a click after this component is gone
    // does nothing.
    const Ref<LevelFocusCircleRevealer> self(this);
    for (const Ref<Button>& btn : levelBtns) {
        btn->onClick.AddListener([self, btn] {
            if (self && btn) self->ToggleButtons(btn.get(), self->levelBtns);
        });
    }
}

void LevelFocusCircleRevealer::ToggleButtons(Button* btn, const std::vector<Ref<Button>>& btns) {
    // Hiding all of them first means a null btn leaves no circle shown.
    for (const Ref<Button>& b : btns) ShowFocusCircle(b.get(), false);
    ShowFocusCircle(btn, true);
}

}  // namespace rg
