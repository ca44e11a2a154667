/*
 * Turns anchors, pivot, size and position into a Frame: where the pivot lies in root space, the
 * accumulated scale, and the size in local units. ComputeFrame recurses to the root rectangle and
 * applies ChildFrame on the way back, so each query uses current values. Root space is screen
 * pixels, except under a world canvas, where it is the canvas's local space and its Transform is
 * applied afterwards.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/ui/Canvas.h"

namespace rg {

void RectTransform::Stretch() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    _anchoredPosition = {0, 0};
}

// Ancestors without a RectTransform are skipped, so their position and scale do not enter the
// layout.
RectTransform* RectTransform::parentRect() const {
    for (GameObject* g = gameObject()->ParentObject(); g; g = g->ParentObject())
        if (auto* r = g->GetComponent<RectTransform>()) return r;
    return nullptr;
}

// Keeps overwriting the result, so the outermost canvas wins, not the nearest.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (GameObject* g = gameObject(); g; g = g->ParentObject())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    // Tested before the parent, so a root canvas ignores a RectTransform above it; a nested canvas
    // is laid out as an ordinary child.
    if (auto* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return RootFrame();
    if (RectTransform* p = parentRect()) return ChildFrame(p->ComputeFrame());
    return RootFrame();
}

RectTransform::Frame RectTransform::RootFrame() const {
    Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (auto* c = GetComponent<Canvas>()) {
        // A world canvas is placed by its Transform; its frame is its own local space.
        if (c->renderMode == Canvas::RenderMode::WorldSpace) return {{0, 0}, {1, 1}, _sizeDelta, _pivot};
        // An overlay canvas covers the screen, whatever its fields say.
        float k = c->scaleFactor();
        // With pivot 0.5 on a 1080 x 1920 screen the origin is (540, 960); size times scale gives
        // the screen size again.
        return {{_pivot.x * screen.x, _pivot.y * screen.y}, {k, k}, screen / k, _pivot};
    }
    // A widget outside any canvas lays out against the screen in pixels.
    return ChildFrame({{0, 0}, {1, 1}, screen, {0, 0}});
}

RectTransform::Frame RectTransform::ChildFrame(const Frame& parent) const {
    Vector3 s = transform()->localScale();
    // Positions here are relative to the parent's pivot. Example in x: parent width 400 and pivot
    // 0.5 give parentMin -200; anchors 0 and 1 give a span of 400; with own pivot 0.5, position 10
    // and sizeDelta -20, pivotPos is 10 and the width 380.
    Vector2 parentMin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    Vector2 aMin{parentMin.x + _anchorMin.x * parent.size.x, parentMin.y + _anchorMin.y * parent.size.y};
    Vector2 aMax{parentMin.x + _anchorMax.x * parent.size.x, parentMin.y + _anchorMax.y * parent.size.y};
    Vector2 span = aMax - aMin;
    // Uses the span without sizeDelta, so extra size grows around the pivot: at pivot 0 it all
    // goes to the high side.
    Vector2 pivotPos{aMin.x + span.x * _pivot.x + _anchoredPosition.x,
                     aMin.y + span.y * _pivot.y + _anchoredPosition.y};
    Frame f;
    // Only the parent's scale moves the pivot; the widget's own scale acts around it.
    f.origin = {parent.origin.x + parent.scale.x * pivotPos.x, parent.origin.y + parent.scale.y * pivotPos.y};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    f.size = span + _sizeDelta;
    f.pivot = _pivot;
    return f;
}

Rect RectTransform::Frame::RootRect() const {
    Vector2 lo{-pivot.x * size.x, -pivot.y * size.y};
    Vector2 hi = lo + size;
    float x0 = origin.x + scale.x * lo.x, x1 = origin.x + scale.x * hi.x;
    float y0 = origin.y + scale.y * lo.y, y1 = origin.y + scale.y * hi.y;
    // A negative scale swaps the two edges, so the minimum and absolute difference keep the
    // rectangle upright.
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Rect RectTransform::rect() const {
    Vector2 size = ComputeFrame().size;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

const Canvas* RectTransform::WorldCanvas() const {
    const Canvas* c = canvas();
    return c && c->renderMode == Canvas::RenderMode::WorldSpace ? c : nullptr;
}

void RectTransform::RootCorners(Vector2 out[4]) const {
    Frame f = ComputeFrame();
    Vector2 lo{-_pivot.x * f.size.x, -_pivot.y * f.size.y};
    Vector2 hi = lo + f.size;
    // Goes from the low corner along y first, then round; GetWorldCorners hands out the same
    // order.
    Vector2 local[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    for (int i = 0; i < 4; ++i) out[i] = {f.origin.x + f.scale.x * local[i].x, f.origin.y + f.scale.y * local[i].y};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Vector2 c[4];
    RootCorners(c);
    const Canvas* world = WorldCanvas();
    for (int i = 0; i < 4; ++i) {
        Vector3 p{c[i].x, c[i].y, 0};
        // Outside a world canvas the root coordinates are returned as they are, with z 0.
        corners[i] = world ? world->transform()->TransformPoint(p) : p;
    }
}

Rect RectTransform::GetScreenRect() const {
    Vector2 c[4];
    if (WorldCanvas()) {
        Camera* cam = Camera::main();
        // Without a main camera there is no projection, so a default Rect comes back.
        if (!cam) return {};
        Vector3 w[4];
        GetWorldCorners(w);
        for (int i = 0; i < 4; ++i) {
            Vector3 s = cam->WorldToScreenPoint(w[i]);
            c[i] = {s.x, s.y};
        }
    } else {
        RootCorners(c);
    }
    // A negative scale or size flips the corners; the screen rectangle is kept upright.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The local point is measured from the widget's pivot, so (0, 0) gives the frame's origin.
Vector2 RectTransform::LocalToScreenPoint(Vector2 local) const {
    Frame f = ComputeFrame();
    return {f.origin.x + f.scale.x * local.x, f.origin.y + f.scale.y * local.y};
}

// Inverse of LocalToScreenPoint: with origin 540 and scale 2, x = 600 gives 30.
Vector2 RectTransform::ScreenToLocalPoint(Vector2 p) const {
    Frame f = ComputeFrame();
    // A zero scale collapses the widget; every point maps to its pivot then.
    float lx = f.scale.x != 0 ? (p.x - f.origin.x) / f.scale.x : 0;
    float ly = f.scale.y != 0 ? (p.y - f.origin.y) / f.scale.y : 0;
    return {lx, ly};
}

}  // namespace rg
