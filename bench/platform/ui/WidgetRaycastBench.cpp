/*
 * Times hit tests on a widget tree: listing what lies under a point, and finding the button there.
 * BuildHud clears the engine and lays out the tree before the loop, and the loops only query it.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// A HUD-sized tree: panels of rows, each row an image, a button with a label and an icon.
void BuildHud(int panels, int rowsPerPanel) {
    using namespace rg;
    Engine::Get().Reset();
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    for (int p = 0; p < panels; ++p) {
        GameObject* panel = GameObject::Create("panel" + std::to_string(p));
        panel->transform()->SetParent(canvas->transform(), false);
        // Each panel fills the canvas, so the panels lie on top of one another and more panels
        // mean more graphics under the same point.
        panel->AddComponent<RectTransform>()->Stretch();
        panel->AddComponent<Image>();
        for (int r = 0; r < rowsPerPanel; ++r) {
            GameObject* row = GameObject::Create("row");
            row->transform()->SetParent(panel->transform(), false);
            auto* rt = row->AddComponent<RectTransform>();
            rt->SetAnchors({0, 1}, {1, 1});
            // The anchors span the panel's top edge, so -40 makes the row 40 narrower than the
            // panel, while 120 is its height.
            rt->SetSizeDelta({-40, 120});
            // Rows are 150 apart and 120 high, which leaves 30 between them; row 2 sits at -400.
            rt->SetAnchoredPosition({0, -150.0f * r - 100});
            row->AddComponent<Image>();
            GameObject* button = GameObject::Create("button");
            button->transform()->SetParent(row->transform(), false);
            button->AddComponent<RectTransform>()->SetSizeDelta({300, 100});
            button->AddComponent<Image>();
            button->AddComponent<Button>();
            GameObject* label = GameObject::Create("label");
            label->transform()->SetParent(button->transform(), false);
            label->AddComponent<RectTransform>()->Stretch();
            label->AddComponent<Text>()->SetText("Buy");
        }
    }
}

void BM_RaycastAll(benchmark::State& state) {
    BuildHud(static_cast<int>(state.range(0)), 10);
    for (auto _ : state) benchmark::DoNotOptimize(rg::EventSystem::RaycastAll({540, 1500}));
    // Each row has three graphics (its image, the button's image and the label) and each panel one
    // more: 3 panels give 3 * 10 * 3 + 3 = 93.
    state.SetLabel(std::to_string(state.range(0) * 10 * 3 + state.range(0)) + " graphics");
}
BENCHMARK(BM_RaycastAll)->Arg(1)->Arg(3)->Arg(10);

void BM_ButtonAtAndScreenRects(benchmark::State& state) {
    BuildHud(3, 10);
    for (auto _ : state) benchmark::DoNotOptimize(rg::EventSystem::ButtonAt({540, 1500}));
}
BENCHMARK(BM_ButtonAtAndScreenRects);

}  // namespace
