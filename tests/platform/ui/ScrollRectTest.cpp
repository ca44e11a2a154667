/*
 * Drives a scrolling column of buttons through fed pointer and wheel input, stepping frames, and
 * checks four results: the scroll offset, the rows drawn, the rows clicked and the speed left.
 * Offsets count canvas units from the top of the content and are expected to stay within 0 to 500.
 * Expected points are worked out from the content at rest, so a test that has scrolled must add
 * the offset to find where a row now stands.
 */
#include <vector>

#include "platform/scene/SceneQuery.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/WidgetTree.h"
#include "tests/platform/ui/UiFixture.h"

namespace rg {
namespace {

// A 600 x 500 view in the middle of a full-screen panel, onto a column of ten 100-high rows
// (buttons that count their clicks): rows 0 to 4 fit, the range is 500.
class ScrollRectTest : public testing::UiFixture {
protected:
    // The screen is 1080 x 1920 here, so a 500-high view centred at y 960 reaches from 710 to
    // 1210.
    static constexpr float kViewTop = 1210;
    static constexpr float kViewBottom = 710;

    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        GameObject* panel = MakePanel(canvas->gameObject(), "panel");
        RectTransform* viewRect = MakeRect(panel, "view", {0.5f, 0.5f}, {600, 500});
        viewRect->gameObject()->AddComponent<RectMask>();
        view = viewRect->gameObject()->AddComponent<ScrollRect>();
        RectTransform* content = MakeRect(viewRect->gameObject(), "content", {0.5f, 1}, {600, 1000});
        // With the pivot at its top edge the content hangs down from the top of the view. With a
        // centred pivot its 1000 units would reach 500 above the view.
        content->SetPivot({0.5f, 1});
        view->content = content;
        for (int i = 0; i < 10; ++i) {
            Button* row = MakeButton(content->gameObject(), "row" + std::to_string(i), {0.5f, 1}, {600, 100});
            // Positions are row centres measured down from the content's top: row 0 at -50 covers
            // 0 to 100, row 7 at -750 covers 700 to 800.
            row->GetComponent<RectTransform>()->SetAnchoredPosition({0, -50.0f - 100.0f * static_cast<float>(i)});
            row->onClick.AddListener([this, i] { clicked.push_back(i); });
            rows.push_back(row);
        }
        Frame();
    }
    // The screen point at the middle of row i with the content at rest.
    static Vector2 RowAt(int i) { return {540, kViewTop - 50 - 100.0f * static_cast<float>(i)}; }
    static void MoveTo(Vector2 at) {
        Input::FeedMouseMove(at);
        Frame();
    }
    std::vector<int> ShownRows() const {
        std::vector<int> shown;
        // Rows are gathered in the order the tree lists them, not by index, so the expected lists
        // check the drawing order too.
        for (const WidgetEntry& e : WidgetTree::Collect())
            for (int i = 0; i < 10; ++i)
                if (e.graphic->gameObject() == rows[static_cast<std::size_t>(i)]->gameObject()) shown.push_back(i);
        return shown;
    }

    Canvas* canvas = nullptr;
    ScrollRect* view = nullptr;
    std::vector<Button*> rows;
    // Grows over a whole test, so an unchanged list after a drag shows that the drag clicked
    // nothing.
    std::vector<int> clicked;
};

TEST_F(ScrollRectTest, OnlyWholeRowsInTheViewAreDrawnAndHit) {
    EXPECT_EQ(view->maxScrollOffset(), 500);
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    // At 50, row 0 covers y 1160 to 1260 and row 5 covers 660 to 760, so each crosses an edge of
    // the view and is left out whole, not cut.
    view->SetScrollOffset(50);
    EXPECT_EQ(ShownRows(), (std::vector<int>{1, 2, 3, 4})) << "rows 0 and 5 stick out";
    EXPECT_EQ(EventSystem::ButtonAt({540, kViewTop - 20}), nullptr) << "the hidden part of row 0 takes no press";
    EXPECT_EQ(EventSystem::ButtonAt({540, kViewBottom - 20}), nullptr) << "nor does row 5 below the view";
    // The point, y 1060, is the edge shared by row 1 (1060 to 1160) and row 2 (960 to 1060); row
    // 2, the later sibling, is expected to win.
    EXPECT_EQ(EventSystem::ButtonAt(RowAt(1)), rows[2]) << "the content moved up by 50";
    view->SetScrollOffset(900);
    EXPECT_EQ(view->scrollOffset(), 500) << "kept within the range";
    EXPECT_EQ(ShownRows(), (std::vector<int>{5, 6, 7, 8, 9}));
    view->SetScrollOffset(-10);
    EXPECT_EQ(view->scrollOffset(), 0);
}

TEST_F(ScrollRectTest, ADragFollowsThePointerClicksNothingAndStopsAtTheEnds) {
    Tap(RowAt(1));
    EXPECT_EQ(clicked, (std::vector<int>{1})) << "a tap still clicks its row";

    Press(RowAt(2));
    MoveTo(RowAt(2) + Vector2{0, 10});
    EXPECT_EQ(view->scrollOffset(), 0) << "not a drag yet";
    MoveTo(RowAt(2) + Vector2{0, 30});  // past the threshold: the drag starts here
    ASSERT_TRUE(view->dragging());
    // Travel counts from where the drag started, 30 above the press, so 130 gives an offset of 100
    // and 80 gives 50.
    MoveTo(RowAt(2) + Vector2{0, 130});
    EXPECT_FLOAT_EQ(view->scrollOffset(), 100);
    MoveTo(RowAt(2) + Vector2{0, 80});
    EXPECT_FLOAT_EQ(view->scrollOffset(), 50) << "and back down";
    for (int i = 0; i < 30; ++i) Frame();  // held still: no speed left
    Release(RowAt(2) + Vector2{0, 80});
    EXPECT_EQ(clicked, (std::vector<int>{1})) << "the dragged row was not clicked";
    EXPECT_NEAR(view->scrollOffset(), 50, 0.5f);

    Press(RowAt(4));
    MoveTo(RowAt(4) + Vector2{0, 30});
    MoveTo(RowAt(4) + Vector2{0, 2000});
    EXPECT_EQ(view->scrollOffset(), 500);
    MoveTo(RowAt(4) - Vector2{0, 2000});
    EXPECT_EQ(view->scrollOffset(), 0);
    Release(RowAt(4) - Vector2{0, 2000});
    EXPECT_EQ(view->velocity(), 0) << "a stop at an end leaves no speed";
}

TEST_F(ScrollRectTest, AFlickGlidesOnAndComesToRest) {
    Press(RowAt(3));
    Vector2 at = RowAt(3) + Vector2{0, 30};
    MoveTo(at);
    for (int i = 0; i < 4; ++i) {
        // One step of 10 units in a frame of 1/60 s is the 600 a second. Four of them make the
        // offset 40, as the first 30 units went into starting the drag.
        at = at + Vector2{0, 10};  // 600 units a second
        MoveTo(at);
    }
    EXPECT_FLOAT_EQ(view->scrollOffset(), 40);
    Release(at);
    EXPECT_GT(view->velocity(), 0);
    for (int i = 0; i < 30; ++i) Frame();
    const float gliding = view->scrollOffset();
    EXPECT_GT(gliding, 100) << "it goes on after the release";
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(view->velocity(), 0);
    EXPECT_GT(view->scrollOffset(), gliding);
    EXPECT_LT(view->scrollOffset(), 500) << "slowing down, it stopped short of the end";
    const float rest = view->scrollOffset();
    Frame();
    EXPECT_EQ(view->scrollOffset(), rest);
}

TEST_F(ScrollRectTest, TheWheelTurnsTheViewUnderThePointerOnly) {
    MoveTo(RowAt(2));
    Input::FeedMouseWheel({0, -1});
    Frame();
    EXPECT_EQ(view->scrollOffset(), 120) << "a notch toward the user shows later rows";
    Input::FeedMouseWheel({0, 1});
    // One notch back already undoes the 120; whatever goes beyond that is held at 0.
    Input::FeedMouseWheel({0, 2});
    Frame();
    EXPECT_EQ(view->scrollOffset(), 0);

    MoveTo({100, 100});  // beside the view
    Input::FeedMouseWheel({0, -1});
    Frame();
    EXPECT_EQ(view->scrollOffset(), 0);

    Canvas* cover = MakeCanvas(1);  // a panel over everything
    MakePanel(cover->gameObject(), "options");
    MoveTo(RowAt(2));
    Input::FeedMouseWheel({0, -1});
    Frame();
    EXPECT_EQ(view->scrollOffset(), 0) << "a panel on top takes the wheel";
}

TEST_F(ScrollRectTest, ScrollIntoViewMovesJustEnoughOnceTheLayoutIsDone) {
    RectTransform* row7 = rows[7]->GetComponent<RectTransform>();
    view->ScrollIntoView(row7);
    Frame();
    // Row 7 ends 800 below the content's top and the view is 500 high, so 300 is the smallest
    // offset that shows it whole.
    EXPECT_EQ(view->scrollOffset(), 300) << "row 7 at the bottom of the view";
    EXPECT_EQ(ShownRows(), (std::vector<int>{3, 4, 5, 6, 7}));
    view->ScrollIntoView(rows[5]->GetComponent<RectTransform>());
    Frame();
    EXPECT_EQ(view->scrollOffset(), 300) << "already in view: nothing moves";
    // Row 1 starts at 100, above the 300 now at the top of the view, so the view goes back to
    // exactly 100.
    view->ScrollIntoView(rows[1]->GetComponent<RectTransform>());
    Frame();
    EXPECT_EQ(view->scrollOffset(), 100) << "row 1 at the top";
}

}  // namespace
}  // namespace rg
