#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/WidgetTree.h"
#include "tests/platform/ui/UiFixture.h"

namespace rg::testing {
namespace {

class WidgetTreeTest : public UiFixture {};

// Root canvases draw by sorting order, and among equal orders in the order they woke, also
// after one was hidden and shown again; hidden canvases, canvases inside another and world
// canvases (unless asked for) are left out.
TEST_F(WidgetTreeTest, RootCanvasesKeepTheirOrderThroughHidingAndShowing) {
    Canvas* a = MakeCanvas(0);
    Canvas* b = MakeCanvas(0);
    Canvas* top = MakeCanvas(5);
    Canvas* c = MakeCanvas(0);
    Canvas* inner = MakeCanvas(9);
    inner->transform()->SetParent(c->transform(), false);
    Canvas* world = MakeCanvas(0);
    world->renderMode = Canvas::RenderMode::WorldSpace;
    EXPECT_EQ(WidgetTree::RootCanvases(), (std::vector<Canvas*>{a, b, c, top}));
    EXPECT_EQ(WidgetTree::RootCanvases(true), (std::vector<Canvas*>{a, b, c, world, top}));

    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    EXPECT_EQ(WidgetTree::RootCanvases(), (std::vector<Canvas*>{c, top}));
    b->SetEnabled(true);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(WidgetTree::RootCanvases(), (std::vector<Canvas*>{a, b, c, top}));

    Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(WidgetTree::RootCanvases(), (std::vector<Canvas*>{a, c, top}));
}

}  // namespace
}  // namespace rg::testing
