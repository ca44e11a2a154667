/*
 * Builds widget tweens on top of Tweens::To: each factory checks its widget, captures a Ref to it
 * in a getter and a setter, and makes the widget the tween's target. The target lets Tweens::Kill
 * find the tween, while the Ref lets both lambdas test that the widget still exists before
 * touching it. Nothing is read at the call itself: the getter runs on the tween's first frame, so
 * a colour or position set before then becomes the start value.
 */
#include "platform/tween/UiTweens.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace rg {

namespace {
// Logs the factory's name with the error; on false the caller returns a default Tween and starts
// nothing.
bool Given(const void* widget, const char* what) {
    if (widget) return true;
    Log::Error(std::string("UiTweens::") + what + ": no widget given; the tween is not started");
    return false;
}
}  // namespace

Tween UiTweens::Fade(Graphic* graphic, float alpha, float duration) {
    if (!Given(graphic, "Fade")) return {};
    Ref<Graphic> g(graphic);
    return Tweens::To([g] { return g ? g->color().a : 0.0f; },
                      [g](float a) {
                          if (!g) return;
                          // Reread at each step, so red, green and blue changed by other code
                          // during the fade survive.
                          Color c = g->color();
                          c.a = a;
                          g->SetColor(c);
                      },
                      alpha, duration)
        .SetTarget(graphic);
}

Tween UiTweens::Fade(CanvasGroup* group, float alpha, float duration) {
    if (!Given(group, "Fade")) return {};
    Ref<CanvasGroup> g(group);
    return Tweens::To([g] { return g ? g->alpha() : 0.0f; },
                      [g](float a) {
                          // SetAlpha clamps, so an ease that overshoots to 1.1 still gives 1.
                          if (g) g->SetAlpha(a);
                      },
                      alpha, duration)
        .SetTarget(group);
}

Tween UiTweens::ToColor(Graphic* graphic, Color color, float duration) {
    if (!Given(graphic, "ToColor")) return {};
    Ref<Graphic> g(graphic);
    return Tweens::To([g] { return g ? g->color() : Color{}; },
                      [g](Color c) {
                          // Writes alpha too, so with a Fade running on the same graphic the later
                          // write in a frame wins.
                          if (g) g->SetColor(c);
                      },
                      color, duration)
        .SetTarget(graphic);
}

Tween UiTweens::AnchorPos(RectTransform* rect, Vector2 to, float duration) {
    if (!Given(rect, "AnchorPos")) return {};
    Ref<RectTransform> r(rect);
    return Tweens::To([r] { return r ? r->anchoredPosition() : Vector2{}; },
                      [r](Vector2 p) {
                          if (r) r->SetAnchoredPosition(p);
                      },
                      to, duration)
        .SetTarget(rect);
}

Tween UiTweens::AnchorPosX(RectTransform* rect, float to, float duration) {
    if (!Given(rect, "AnchorPosX")) return {};
    Ref<RectTransform> r(rect);
    return Tweens::To([r] { return r ? r->anchoredPosition().x : 0.0f; },
                      [r](float x) {
                          // The other axis is reread at each step, so an X and a Y tween can run
                          // on one rect together.
                          if (r) r->SetAnchoredPosition({x, r->anchoredPosition().y});
                      },
                      to, duration)
        .SetTarget(rect);
}

Tween UiTweens::AnchorPosY(RectTransform* rect, float to, float duration) {
    if (!Given(rect, "AnchorPosY")) return {};
    Ref<RectTransform> r(rect);
    return Tweens::To([r] { return r ? r->anchoredPosition().y : 0.0f; },
                      [r](float y) {
                          if (r) r->SetAnchoredPosition({r->anchoredPosition().x, y});
                      },
                      to, duration)
        .SetTarget(rect);
}

}  // namespace rg
