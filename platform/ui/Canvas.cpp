/*
 * Works out how many screen pixels a canvas unit covers and how large the canvas is in its own
 * units, tells whether it is nested, and numbers it on waking.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace rg {

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1920;
    float m = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
    // For example, a 2160 x 1920 screen with a 1080 x 1920 reference gives lw = 1 and lh = 0;
    // match 0.5 then yields 2^0.5, about 1.41.
    float lw = std::log2(static_cast<float>(Screen::width()) / rw);
    float lh = std::log2(static_cast<float>(Screen::height()) / rh);
    return std::exp2(lw + (lh - lw) * m);
}

Vector2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        RectTransform* r = rectTransform();
        return r ? r->sizeDelta() : Vector2{};
    }
    float k = scaleFactor();
    return {static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->ParentObject(); g; g = g->ParentObject())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const {
    // Made on first use, so a canvas in a template or in an open batch has one before it wakes.
    if (auto* r = GetComponent<RectTransform>()) return r;
    return gameObject()->AddComponent<RectTransform>();
}

void Canvas::Awake() {
    static std::uint64_t woken = 0;
    rectTransform();
    // Counting up before the assignment makes the first number 1, so 0 means the canvas has not
    // woken yet.
    _wakeOrder = ++woken;
    EventSystem::Install();
}

}  // namespace rg
