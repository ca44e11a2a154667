#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace rg {

class RectTransform;

// The root of a widget tree drawn over the scene, covering the whole screen. Its layout is
// made at a reference resolution (1080 x 1920 by default) and scaled to the screen by
//   scale = (screenW / refW)^(1 - match) * (screenH / refH)^match,
// a blend in log space: match 0 fits the width, 1 the height, 0.5 is the geometric mean.
// Its own RectTransform always spans screen / scale canvas units. Canvases draw and take
// hits in order of sortingOrder (higher on top; equal orders keep creation order).
class Canvas final : public Component {
    RG_COMPONENT(Canvas)

public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit, for the current screen size.
    float scaleFactor() const;
    // The canvas size in canvas units (screen size / scaleFactor).
    Vector2 size() const;

    // A canvas under another canvas is part of its tree; only root canvases draw on their own.
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    // Adds the RectTransform when the object has none.
    void Awake() override;
};

}  // namespace rg
