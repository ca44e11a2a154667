/*
 * Keeps a registry of awake canvases and works out how overlay canvas units map to screen pixels.
 * Awake makes sure the layout rectangle exists, registers the canvas and installs the event
 * system; OnDestroy takes it out again.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace rg {

namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}
}  // namespace

std::vector<Canvas*> Canvas::all() {
    auto& reg = Registry();
    // Empty references are dropped first, so the returned list holds no null and keeps wake order.
    std::erase_if(reg, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> out;
    out.reserve(reg.size());
    for (const auto& r : reg) out.push_back(r.get());
    return out;
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1920;
    // Clamped to [0, 1], so the blend stays between the width fit and the height fit.
    float m = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
    float lw = std::log2(static_cast<float>(Screen::width()) / rw);
    float lh = std::log2(static_cast<float>(Screen::height()) / rh);
    // For a 2160 x 1920 screen at the default reference, lw = 1 and lh = 0; match 0.5 gives 2^0.5,
    // about 1.41 pixels per unit.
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
    // Starts at the parent, so the object's own Canvas does not count against it.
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
    rectTransform();
    Registry().push_back(this);
    EventSystem::Install();
}

void Canvas::OnDestroy() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

}  // namespace rg
