#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentList.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIEvent.h"

namespace rg {

// A clickable widget. A press that lands on it (or on a widget below it in the tree that
// has no button of its own) presses it; releasing the pointer over it again clicks it.
class Button final : public Component {
    RG_COMPONENT(Button)
    RG_LISTED(Button)

public:
    bool interactable() const { return _interactable; }
    // Turning it off also drops a press in progress.
    void SetInteractable(bool on);

    UIEvent onClick;

    // The image that the button's look belongs to: its own object's Image unless set.
    Image* image() const;
    void SetImage(Image* image) { _image = image; }

    // Held down by the pointer right now (released over it or not).
    bool isPressed() const { return _pressed; }
    // Interactable and no CanvasGroup above forbids it.
    bool IsInteractableInHierarchy() const;

    // The image's tint for the button's state (the window multiplies the image's colour).
    Color normalTint = Color::white();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    Color CurrentTint() const;

    // Raises onClick as a release over the button would (automation, keyboard).
    void Click();

    void OnDisable() override;
    void RemapRefs(const RefRemap& remap) override { remap(_image); }

private:
    friend class EventSystem;
    bool _interactable = true;
    bool _pressed = false;
    Ref<Image> _image;
};

}  // namespace rg
