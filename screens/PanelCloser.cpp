#include "screens/PanelCloser.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace rg {

namespace {
// Where an object is drawn among the UI: its canvas's sorting order, then its place in the
// hierarchy (later siblings are drawn over earlier ones).
std::vector<int> DrawOrder(GameObject* g) {
    std::vector<int> path;
    for (Transform* t = g->transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    auto* canvas = g->GetComponentInParent<Canvas>();
    path.insert(path.begin(), canvas ? canvas->sortingOrder : 0);
    return path;
}
}  // namespace

void PanelCloser::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Back();
}

const PanelCloser::Entry* PanelCloser::TopPanel() const {
    const Entry* top = nullptr;
    std::vector<int> topOrder;
    for (const Entry& e : panels) {
        GameObject* g = e.panel.get();
        if (!g || !g->activeInHierarchy()) continue;
        std::vector<int> order = DrawOrder(g);
        if (!top || order > topOrder) {
            top = &e;
            topOrder = std::move(order);
        }
    }
    return top;
}

bool PanelCloser::Back() {
    const Entry* top = TopPanel();
    if (!top || !top->closeButton) return false;
    Button* close = top->closeButton.get();
    // A close button that is hidden or switched off would not take a click either.
    if (!close->isActiveAndEnabled() || !close->IsInteractableInHierarchy()) return false;
    close->Click();
    return true;
}

void PanelCloser::RemapRefs(const RefRemap& remap) {
    for (Entry& e : panels) {
        remap(e.panel);
        remap(e.closeButton);
    }
}

}  // namespace rg
