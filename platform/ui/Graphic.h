#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace rg {

class RectTransform;
class Canvas;

// Base of the widgets that draw (images and texts): a colour and whether the widget takes
// pointer hits. It draws inside its object's RectTransform.
class Graphic : public Component {
public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // A hidden-by-alpha widget still takes hits; only raycastTarget and CanvasGroups decide.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour's alpha times the alphas of every CanvasGroup up the tree.
    float EffectiveAlpha() const;

private:
    Color _color = Color::white();
};

}  // namespace rg
