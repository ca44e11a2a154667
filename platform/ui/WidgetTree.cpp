#include "platform/ui/WidgetTree.h"

#include <algorithm>

#include "platform/scene/SceneQuery.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace rg {

std::vector<Canvas*> WidgetTree::RootCanvases(bool includeWorld) {
    std::vector<Canvas*> out;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (!includeWorld && c->renderMode == Canvas::RenderMode::WorldSpace) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<WidgetEntry> WidgetTree::Collect(bool includeWorld) {
    std::vector<WidgetEntry> out;
    for (Canvas* c : RootCanvases(includeWorld)) CollectCanvas(c, out);
    return out;
}

void WidgetTree::CollectCanvas(Canvas* canvas, std::vector<WidgetEntry>& out) {
    if (canvas) Visit(canvas->gameObject(), canvas, 1, true, out);
}

void WidgetTree::Visit(GameObject* g, Canvas* canvas, float alpha, bool blocks, std::vector<WidgetEntry>& out) {
    if (!g->activeInHierarchy()) return;
    for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
        if (!cg->enabled()) continue;
        if (cg->ignoreParentGroups) {
            alpha = 1;
            blocks = true;
        }
        alpha *= cg->alpha();
        blocks = blocks && cg->blocksRaycasts;
    }
    for (Graphic* gr : g->GetComponents<Graphic>()) {
        if (!gr->isActiveAndEnabled()) continue;
        out.push_back({gr, canvas, alpha * gr->color().a, blocks && gr->raycastTarget});
    }
    for (int i = 0, n = g->ChildCount(); i < n; ++i) Visit(g->ChildObject(i), canvas, alpha, blocks, out);
}

}  // namespace rg
