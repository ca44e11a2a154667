#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace rg {

class Canvas;

// The rectangle of a UI object, placed inside its parent's rectangle. It sits beside the
// object's Transform: the Transform gives the hierarchy and a local scale (about the pivot),
// this gives the layout. Units are canvas units (the canvas reference resolution).
//
// The anchors are fractions of the parent rectangle (0,0 lower left, 1,1 upper right). The
// pivot, a fraction of this rectangle, is placed at the anchor reference point (the anchors
// blended by the pivot) moved by anchoredPosition. The size is the anchors' span of the
// parent plus sizeDelta, so with equal anchors sizeDelta is the size itself.
// The Transform's position and rotation of a widget are not part of the layout (the window
// may draw a rotation; hit testing ignores it).
class RectTransform final : public Component {
    RG_COMPONENT(RectTransform)

public:
    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v) { _anchorMin = v; }
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v) { _anchorMax = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 v) { _pivot = v; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v) { _sizeDelta = v; }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; }

    // Anchors at the parent's corners with no margins: fills the parent.
    void Stretch();

    // The nearest RectTransform among the parents, or nullptr at a root.
    RectTransform* parentRect() const;
    // The root canvas this widget is drawn by (nearest Canvas up the tree), or nullptr.
    Canvas* canvas() const;

    // This rectangle in its own local units relative to the pivot (x, y = -pivot * size).
    Rect rect() const;
    // The rectangle on the screen in pixels (origin lower left), local scales included. For
    // a world canvas it is the bounds of the projected corners through the main camera
    // (empty without a camera).
    Rect GetScreenRect() const;
    // Corners lower left, upper left, upper right, lower right: in screen pixels (z 0) on an
    // overlay canvas, in world space on a world canvas.
    void GetWorldCorners(Vector3 corners[4]) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return GetScreenRect().Contains(screenPoint); }
    // Maps a point from this rectangle's local units (relative to the pivot) to screen pixels
    // (overlay canvases and widgets outside a canvas).
    Vector2 LocalToScreenPoint(Vector2 local) const;
    // Maps a screen point into this rectangle's local units (relative to the pivot).
    Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;

    // Placement of a rectangle's local frame in its root's space (screen pixels, or a world
    // canvas's local units): root = origin + scale * local, local units relative to the pivot.
    struct Frame {
        Vector2 origin;
        Vector2 scale{1, 1};
        Vector2 size;  // in local units
        Vector2 pivot;
        // The rectangle in root space, kept upright under negative scales.
        Rect RootRect() const;
    };
    // This rectangle's frame, found through its parents.
    Frame ComputeFrame() const;
    // This rectangle's frame as the root of a tree: a root canvas, or a widget laid out
    // against the screen in pixels.
    Frame RootFrame() const;
    // This rectangle's frame inside a parent whose frame is known (walks down a tree in O(1)).
    Frame ChildFrame(const Frame& parent) const;

private:
    // The world canvas at the root of this tree, or nullptr when it is drawn on the screen.
    const Canvas* WorldCanvas() const;
    // The rectangle's corners in its root's space.
    void RootCorners(Vector2 out[4]) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Vector2 _anchoredPosition;
};

}  // namespace rg
