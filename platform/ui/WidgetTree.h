#pragma once

#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

namespace rg {

class Canvas;
class Graphic;
class GameObject;

// One widget to draw or hit, with what the groups above it decided.
struct WidgetEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the root canvas
    // The graphic's colour alpha times the CanvasGroup alphas above it.
    float alpha = 1;
    // raycastTarget and no CanvasGroup above blocks raycasts.
    bool raycastable = false;
    // The graphic's rectangle in its root's space: screen pixels on an overlay canvas, the
    // canvas object's local units on a world canvas.
    Rect rect;
};

// Walks the shown widget trees in draw order: root canvases by sortingOrder (then creation),
// each tree depth first, a parent before its children, siblings in order. Later entries
// draw on top. Inactive objects and disabled graphics are left out with their subtrees'
// inactive parts, and so is a drawing widget under a RectMask that sticks out of it.
class WidgetTree {
public:
    // Shown root canvases, bottom first; overlay canvases only unless includeWorld.
    static std::vector<Canvas*> RootCanvases(bool includeWorld = false);
    // Every shown graphic of those canvases, bottom first.
    static std::vector<WidgetEntry> Collect(bool includeWorld = false);
    // The graphics of one canvas's tree, bottom first, appended to out.
    static void CollectCanvas(Canvas* canvas, std::vector<WidgetEntry>& out);

private:
    // mask: the rectangle (root space) that a RectMask above keeps the widgets in, or nullptr.
    static void Visit(GameObject* g, Canvas* canvas, const RectTransform::Frame* parent, float alpha, bool blocks,
                      const Rect* mask, std::vector<WidgetEntry>& out);
};

}  // namespace rg
