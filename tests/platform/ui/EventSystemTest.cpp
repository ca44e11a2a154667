#include <vector>

#include "platform/ui/EventSystem.h"
#include "tests/platform/ui/UiFixture.h"

namespace rg {
namespace {

// A canvas with a button in the middle of the screen that counts its clicks.
class EventSystemTest : public testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        button = MakeButton(canvas->gameObject(), "button", {0.5f, 0.5f}, {400, 200});
        button->onClick.AddListener([this] { ++clicks; });
    }
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    static constexpr Vector2 kCentre{540, 960};
    static constexpr Vector2 kOutside{100, 100};
};

TEST_F(EventSystemTest, ClickFiresOnReleaseOverTheSameButton) {
    Press(kCentre);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(EventSystem::pressedButton(), button);
    EXPECT_EQ(clicks, 0);
    Input::FeedMouseMove({600, 1000});  // still over it
    Frame();
    Release({600, 1000});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    // Released elsewhere: no click. Pressed elsewhere and released over it: no click.
    Press(kCentre);
    Release(kOutside);
    Press(kOutside);
    Release(kCentre);
    EXPECT_EQ(clicks, 1);

    // A tap queued within one frame still clicks (the release waits a frame).
    Input::FeedMouseButton(0, true, kCentre);
    Input::FeedMouseButton(0, false, kCentre);
    Frame();
    Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, TouchTapClicksOnceAndACanceledTouchDoesNot) {
    Input::FeedTouch(0, TouchPhase::Began, kCentre);
    Input::FeedMouseButton(0, true, kCentre);  // the same finger reported as a mouse
    Frame();
    Input::FeedTouch(0, TouchPhase::Ended, kCentre);
    Input::FeedMouseButton(0, false, kCentre);
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);

    Input::FeedTouch(1, TouchPhase::Began, kCentre);
    Frame();
    Input::FeedTouch(1, TouchPhase::Canceled, kCentre);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TopmostWidgetTakesThePress) {
    // A later sibling draws over the button; a press there does not reach the button.
    GameObject* cover = MakePanel(canvas->gameObject(), "cover");
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    auto hits = EventSystem::RaycastAll(kCentre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, cover);
    EXPECT_EQ(hits[1].gameObject, button->gameObject());

    // Hidden, the cover neither draws nor hits.
    cover->SetActive(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);

    // Shown but not a raycast target: it lets the press through.
    cover->SetActive(true);
    cover->GetComponent<Image>()->raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);

    // Moved before the button in the sibling order, it draws below it.
    cover->GetComponent<Image>()->raycastTarget = true;
    cover->transform()->SetSiblingIndex(0);
    Tap(kCentre);
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTop) {
    Canvas* popup = MakeCanvas(5);
    Button* ok = MakeButton(popup->gameObject(), "ok", {0.5f, 0.5f}, {100, 100});
    int okClicks = 0;
    ok->onClick.AddListener([&] { ++okClicks; });
    Tap(kCentre);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(clicks, 0);
    // The first canvas is created earlier; raising its order puts it on top.
    canvas->sortingOrder = 10;
    Tap(kCentre);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonSwallowsThePress) {
    Button* under = MakeButton(canvas->gameObject(), "under", {0.5f, 0.5f}, {800, 800});
    under->transform()->SetSiblingIndex(0);  // beneath the main button
    int underClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });

    button->SetInteractable(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(underClicks, 0);  // the press does not fall through
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::ButtonAt(kCentre), nullptr);

    // Outside the main button the one beneath is reachable.
    Tap({540, 1300});
    EXPECT_EQ(underClicks, 1);

    // Made non-interactable while held: the release clicks nothing.
    button->SetInteractable(true);
    Press(kCentre);
    button->SetInteractable(false);
    button->SetInteractable(true);
    Release(kCentre);
    EXPECT_EQ(clicks, 0);
    // Hidden while held: likewise.
    Press(kCentre);
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    Release(kCentre);
    EXPECT_EQ(clicks, 0);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupGatesTheSubtree) {
    Button* under = MakeButton(canvas->gameObject(), "under", {0.5f, 0.5f}, {800, 800});
    under->transform()->SetSiblingIndex(0);
    int underClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    // Put the main button inside a panel with a group.
    GameObject* panel = MakeRect(canvas->gameObject(), "panel", {0, 0}, {0, 0})->gameObject();
    panel->GetComponent<RectTransform>()->Stretch();
    button->transform()->SetParent(panel->transform(), false);
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();

    struct Case {
        float alpha;
        bool interactable, blocks;
        int wantClicks, wantUnder;
    };
    const Case cases[] = {
        {1, true, true, 1, 0},   {0, true, true, 1, 0},  // fully transparent still takes the press
        {1, false, true, 0, 0},                          // not interactable: swallowed
        {1, true, false, 0, 1},                          // does not block raycasts: reaches what lies beneath
        {0, false, false, 0, 1},                         // a faded-out, closed panel
    };
    for (const Case& c : cases) {
        group->SetAlpha(c.alpha);
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocks;
        clicks = underClicks = 0;
        Tap(kCentre);
        EXPECT_EQ(clicks, c.wantClicks) << c.alpha << c.interactable << c.blocks;
        EXPECT_EQ(underClicks, c.wantUnder) << c.alpha << c.interactable << c.blocks;
    }
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractableInHierarchy());
    EXPECT_EQ(button->CurrentTint(), button->disabledTint);
}

TEST_F(EventSystemTest, PressOnAChildWidgetReachesItsButton) {
    RectTransform* label = MakeRect(button->gameObject(), "label", {0.5f, 0.5f}, {300, 100});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->raycastTarget = true;
    EXPECT_EQ(EventSystem::RaycastAll(kCentre).front().gameObject, label->gameObject());
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    // A disabled Button component is skipped; the press goes on to the next button up.
    Button* inner = label->gameObject()->AddComponent<Button>();
    inner->SetEnabled(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ListenersChangedDuringAClick) {
    std::vector<std::string> calls;
    UIEvent::Token second = 0, third = 0;
    button->onClick.RemoveAllListeners();
    UIEvent::Token first = button->onClick.AddListener([&] {
        calls.push_back("first");
        button->onClick.RemoveListener(second);                          // not called later in this click
        button->onClick.RemoveListener(first);                           // itself
        button->onClick.AddListener([&] { calls.push_back("added"); });  // from the next click on
    });
    second = button->onClick.AddListener([&] { calls.push_back("second"); });
    third = button->onClick.AddListener([&] { calls.push_back("third"); });
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"}));
    EXPECT_EQ(button->onClick.listenerCount(), 2u);
    button->onClick.RemoveListener(third);
    button->onClick.RemoveListener(third);  // twice: nothing
    button->onClick.RemoveListener(12345);
    EXPECT_EQ(button->onClick.listenerCount(), 1u);

    // A listener that clears everything and destroys its button.
    button->onClick.AddListener([&] {
        button->onClick.RemoveAllListeners();
        Object::Destroy(button->gameObject());
    });
    calls.clear();
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
    EXPECT_EQ(GameObject::Find("button"), nullptr);
    Tap(kCentre);  // nothing there any more
}

TEST_F(EventSystemTest, PointerOverTheUiForTouches) {
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4));  // no such touch
    Input::FeedTouch(4, TouchPhase::Began, kCentre);
    Input::FeedTouch(5, TouchPhase::Began, kOutside);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(4));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(5));
    Input::FeedMouseMove(kOutside);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());  // the first finger owns the pointer
}

}  // namespace
}  // namespace rg
