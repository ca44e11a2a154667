/*
 * Flattens the canvas trees into one list in draw order. RootCanvases picks and sorts the roots,
 * and CollectCanvas starts Visit at each with full alpha, raycasts allowed and no mask. Visit then
 * hands the parent frame, group alpha, raycast flag and mask down by argument, so what one branch
 * changes never reaches its siblings.
 */
#include "platform/ui/WidgetTree.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"

namespace rg {

namespace {
// A hair of slack, so that a row that fits exactly is not lost to rounding.
constexpr float kSlack = 0.01f;

bool Inside(const Rect& r, const Rect& outer) {
    return r.xMin() >= outer.xMin() - kSlack && r.xMax() <= outer.xMax() + kSlack &&
           r.yMin() >= outer.yMin() - kSlack && r.yMax() <= outer.yMax() + kSlack;
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet get size 0, not a negative one: spans 0 to 10 and 20 to 30 give
    // x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

std::vector<Canvas*> WidgetTree::RootCanvases(bool includeWorld) {
    std::vector<Canvas*> out;
    for (Canvas* c : ComponentList<Canvas>::Running()) {
        if (!c || !c->isRootCanvas()) continue;
        if (!includeWorld && c->renderMode == Canvas::RenderMode::WorldSpace) continue;
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        // The wake order settles equal sorting orders, since std::sort alone may leave ties in any
        // order.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->wakeOrder() < b->wakeOrder();
    });
    return out;
}

std::vector<WidgetEntry> WidgetTree::Collect(bool includeWorld) {
    std::vector<WidgetEntry> out;
    for (Canvas* c : RootCanvases(includeWorld)) CollectCanvas(c, out);
    return out;
}

void WidgetTree::CollectCanvas(Canvas* canvas, std::vector<WidgetEntry>& out) {
    if (canvas) Visit(canvas->gameObject(), canvas, nullptr, 1, true, nullptr, out);
}

void WidgetTree::Visit(GameObject* g, Canvas* canvas, const RectTransform::Frame* parent, float alpha, bool blocks,
                       const Rect* mask, std::vector<WidgetEntry>& out) {
    if (!g->activeInHierarchy()) return;
    // An object without a RectTransform passes its parent's rectangle on and draws nothing.
    RectTransform::Frame frame;
    RectTransform* rt = g->GetComponent<RectTransform>();
    if (rt) {
        frame = parent ? rt->ChildFrame(*parent) : rt->RootFrame();
        // The children get a pointer to this call's local frame, which stays valid because they
        // are visited before the call returns; the same holds for kept.
        parent = &frame;
    }
    for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
        if (!cg->enabled()) continue;
        // The reset comes before this group's own values are applied: under a parent alpha of 0.5,
        // a group of 0.8 gives 0.8, not 0.4.
        if (cg->ignoreParentGroups) {
            alpha = 1;
            blocks = true;
        }
        alpha *= cg->alpha();
        blocks = blocks && cg->blocksRaycasts;
    }
    Rect kept;
    if (rt) {
        Rect r = frame.RootRect();
        std::vector<Graphic*> graphics;
        for (Graphic* gr : g->GetComponents<Graphic>())
            if (gr->isActiveAndEnabled()) graphics.push_back(gr);
        // Only an object that draws is tested; a bare container sticking out of the mask is still
        // walked, and its children are judged one by one.
        if (mask && !graphics.empty() && !Inside(r, *mask)) return;
        // The colour's alpha goes into the entry only and is not inherited by the children, unlike
        // the group alpha.
        for (Graphic* gr : graphics) out.push_back({gr, canvas, alpha * gr->color().a, blocks && gr->raycastTarget, r});
        if (RectMask* m = g->GetComponent<RectMask>(); m && m->enabled()) {
            // Set after this object's own graphics, so its mask binds only what is below it;
            // nested masks narrow to their overlap.
            kept = mask ? Intersection(r, *mask) : r;
            mask = &kept;
        }
    }
    for (int i = 0, n = g->ChildCount(); i < n; ++i) Visit(g->ChildObject(i), canvas, parent, alpha, blocks, mask, out);
}

}  // namespace rg
