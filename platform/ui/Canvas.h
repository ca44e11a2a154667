#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentList.h"

namespace rg {

class RectTransform;

// The root of a widget tree.
//
// An overlay canvas is drawn over the scene and covers the whole screen. Its layout is made
// at a reference resolution (1080 x 1920 by default) and scaled to the screen by
//   scale = (screenW / refW)^(1 - match) * (screenH / refH)^match,
// a blend in log space: match 0 fits the width, 1 the height, 0.5 is the geometric mean.
// Its own RectTransform always spans screen / scale canvas units. Overlay canvases draw and
// take hits in order of sortingOrder (higher on top; equal orders keep creation order).
//
// A world canvas is a flat widget tree standing in the scene (floating reward texts): its
// RectTransform's size is in the canvas object's local units, placed by its Transform. The
// window draws it with the scene; it takes no pointer hits.
class Canvas final : public Component {
    RG_COMPONENT(Canvas)
    RG_LISTED(Canvas)

public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit, for the current screen size (1 for a world canvas).
    float scaleFactor() const;
    // The canvas size in canvas units (screen size / scaleFactor).
    Vector2 size() const;

    // A canvas under another canvas is part of its tree; only root canvases draw on their own.
    bool isRootCanvas() const;
    // Its RectTransform, added when the object has none yet.
    RectTransform* rectTransform() const;

    // Canvases that woke earlier come first among equal sorting orders.
    std::uint64_t wakeOrder() const { return _wakeOrder; }

    // Adds the RectTransform when the object has none and hooks up the event system.
    void Awake() override;

private:
    std::uint64_t _wakeOrder = 0;
};

}  // namespace rg
