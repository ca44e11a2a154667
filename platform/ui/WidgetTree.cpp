/*
 * Flattens the active canvas trees into a bottom-to-top list of graphics. RootCanvases picks and
 * sorts the roots, and CollectCanvas starts a Visit at each one. Visit recurses through the
 * children, handing down the parent's frame, the accumulated alpha and the raycast flag; each call
 * changes only its own copies, so siblings do not affect one another.
 */
#include "platform/ui/WidgetTree.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace rg {

std::vector<Canvas*> WidgetTree::RootCanvases(bool includeWorld) {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::all()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (!includeWorld && c->renderMode == Canvas::RenderMode::WorldSpace) continue;
        out.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep their order from Canvas::all().
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<WidgetEntry> WidgetTree::Collect(bool includeWorld) {
    std::vector<WidgetEntry> out;
    for (Canvas* c : RootCanvases(includeWorld)) CollectCanvas(c, out);
    return out;
}

void WidgetTree::CollectCanvas(Canvas* canvas, std::vector<WidgetEntry>& out) {
    if (canvas) Visit(canvas->gameObject(), canvas, nullptr, 1, true, out);
}

void WidgetTree::Visit(GameObject* g, Canvas* canvas, const RectTransform::Frame* parent, float alpha, bool blocks,
                       std::vector<WidgetEntry>& out) {
    if (!g->activeInHierarchy()) return;
    // An object without a RectTransform passes its parent's rectangle on and draws nothing.
    RectTransform::Frame frame;
    RectTransform* rt = g->GetComponent<RectTransform>();
    if (rt) {
        frame = parent ? rt->ChildFrame(*parent) : rt->RootFrame();
        // From here parent points at this call's local frame, which stays alive through the
        // recursion into the children below.
        parent = &frame;
    }
    for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
        if (!cg->enabled()) continue;
        // Drops what the ancestors passed down: under a parent alpha of 0.5, a group of 0.5 gives
        // 0.25, or 0.5 when it ignores them.
        if (cg->ignoreParentGroups) {
            alpha = 1;
            blocks = true;
        }
        alpha *= cg->alpha();
        blocks = blocks && cg->blocksRaycasts;
    }
    if (rt) {
        Rect r = frame.RootRect();
        for (Graphic* gr : g->GetComponents<Graphic>()) {
            if (!gr->isActiveAndEnabled()) continue;
            out.push_back({gr, canvas, alpha * gr->color().a, blocks && gr->raycastTarget, r});
        }
    }
    for (int i = 0, n = g->ChildCount(); i < n; ++i) Visit(g->ChildObject(i), canvas, parent, alpha, blocks, out);
}

}  // namespace rg
