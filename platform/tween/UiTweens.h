#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"

namespace rg {

class CanvasGroup;
class Graphic;
class RectTransform;

// Tweens of UI widgets, in the same style as Tweens (see Tweens.h):
//     UiTweens::Fade(text, 0, 2);
//     UiTweens::AnchorPos(panel, {0, -1800}, 0.5f).OnComplete([panel] { ... });
// The widget is the tween's target: Tweens::Kill(widget) or Kill(its object) stops it, and
// it dies silently when the widget is destroyed.
class UiTweens {
public:
    // The alpha of an Image or a Text (its colour's alpha; the other channels are left as
    // they are each frame), or of a CanvasGroup.
    static Tween Fade(Graphic* graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup* group, float alpha, float duration);
    // The whole colour of an Image or a Text.
    static Tween ToColor(Graphic* graphic, Color color, float duration);
    // The anchored position of a RectTransform, or one of its axes.
    static Tween AnchorPos(RectTransform* rect, Vector2 to, float duration);
    static Tween AnchorPosX(RectTransform* rect, float to, float duration);
    static Tween AnchorPosY(RectTransform* rect, float to, float duration);
};

}  // namespace rg
