/*
 * Checks the tweens that drive widgets: fades, colours and anchored positions. A test builds a
 * widget, starts a tween on it, lets the inherited Run step the engine in 1/8 s frames, and reads
 * the widget back part way and after the end. Linear easing is set where a midpoint is checked by
 * plain proportion.
 */
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/tween/TweenTestSupport.h"

namespace rg {
namespace {

using tweentest::TweenFixture;

class UiTweensTest : public TweenFixture {
protected:
    template <class T>
    static T* Widget(const char* name) {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<RectTransform>();
        return g->AddComponent<T>();
    }
};

TEST_F(UiTweensTest, FadesChangeOnlyTheAlpha) {
    auto* text = Widget<Text>("reward");
    auto* image = Widget<Image>("icon");
    auto* group = Widget<CanvasGroup>("panel");
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    // After 0.5 s the text is a quarter through, at 1 - 0.25 = 0.75, and the image is halfway from
    // 1 to 0.5, also 0.75. The group's fade ends on that same frame, so its alpha must be exactly
    // 0.
    UiTweens::Fade(text, 0, 2).SetEase(Ease::Linear);
    UiTweens::Fade(image, 0.5f, 1).SetEase(Ease::Linear);
    UiTweens::Fade(group, 0, 0.5f);
    Run(0.5f);
    EXPECT_NEAR(text->color().a, 0.75f, 1e-5f);
    EXPECT_NEAR(image->color().a, 0.75f, 1e-5f);
    EXPECT_EQ(group->alpha(), 0);
    // Recoloured during the fade (an income boost turns the text yellow): the colour stays.
    text->SetColor({1, 1, 0, text->color().a});
    // The fade must write alpha alone; a tween that kept the whole starting colour would undo the
    // yellow on its next frame.
    Run(0.5f);
    EXPECT_NEAR(text->color().a, 0.5f, 1e-5f);
    EXPECT_EQ(text->color().b, 0);
    EXPECT_EQ(image->color().a, 0.5f);
    EXPECT_EQ(image->color().r, 0.2f);
}

TEST_F(UiTweensTest, ColourTween) {
    auto* image = Widget<Image>("icon");
    UiTweens::ToColor(image, {0, 0, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_NEAR(image->color().g, 0.5f, 1e-5f);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-5f);
}

TEST_F(UiTweensTest, AnchoredPositionAndItsAxes) {
    auto* panel = Widget<RectTransform>("panel");
    panel->SetAnchoredPosition({20, -1800});
    auto* bar = Widget<RectTransform>("bar");
    bar->SetAnchoredPosition({5, 7});
    bool hidden = false;
    UiTweens::AnchorPos(panel, {0, 150}, 0.5f).OnComplete([&] { hidden = true; });
    UiTweens::AnchorPosX(bar, 25, 0.5f).SetEase(Ease::Linear);
    // Both axis tweens run on one widget, so neither may write the other's coordinate: x is at 15,
    // halfway from 5 to 25, when y has already arrived at -13.
    UiTweens::AnchorPosY(bar, -13, 0.25f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_NEAR(panel->anchoredPosition().y, -1800 + 1950 * 0.75f, 1e-2f);  // out-quad at half time
    EXPECT_NEAR(bar->anchoredPosition().x, 15, 1e-4f);
    EXPECT_NEAR(bar->anchoredPosition().y, -13, 1e-4f);
    Run(0.25f);
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 150));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(bar->anchoredPosition(), Vector2(25, -13));
}

TEST_F(UiTweensTest, KillByWidgetAndDestroyedWidgets) {
    // A floating reward: the copy's own move, and the fade of the text inside it.
    Transform* copy = Make("copy");
    auto* text = Widget<Text>("label");
    text->transform()->SetParent(copy);
    Tween move = Tweens::LocalMoveY(copy, 0.9f, 0.9f);
    Tween fade = UiTweens::Fade(text, 0, 2);
    EXPECT_EQ(Tweens::Kill(copy), 1);  // the copy's tweens only, not its children's
    EXPECT_TRUE(fade.IsActive());
    EXPECT_EQ(Tweens::Kill(text), 1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());

    bool fired = false;
    auto* group = Widget<CanvasGroup>("group");
    Tween groupFade = UiTweens::Fade(group, 0, 1).OnComplete([&] { fired = true; });
    // The group is destroyed 0.25 s into a 1 s fade, and the later run goes past the planned end,
    // so a completion call would have had its chance to fire.
    Run(0.25f);
    Object::Destroy(group->gameObject());
    Run(1.0f);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(groupFade.IsActive());
}

TEST_F(UiTweensTest, MissingWidgetIsReported) {
    Log::Capture log;
    // The cast gives the null pointer a widget type. Each call with a null target returns an
    // inactive handle and logs one entry, hence the count of two.
    EXPECT_FALSE(UiTweens::Fade(static_cast<Text*>(nullptr), 0, 1).IsActive());
    EXPECT_FALSE(UiTweens::AnchorPos(nullptr, {}, 1).IsActive());
    EXPECT_EQ(log.Count("no widget"), 2);
}

}  // namespace
}  // namespace rg
