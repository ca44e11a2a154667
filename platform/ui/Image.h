#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace rg {

// A sprite drawn in its rectangle, tinted by its colour; optionally only partly filled.
class Image final : public Graphic {
    RG_COMPONENT(Image)

public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Simple draws the whole sprite; Filled draws the fraction fillAmount of it.
    enum class Type { Simple, Filled };

    // The sprite's name in the front end's atlas; empty draws a plain coloured rectangle.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: from the left; vertical: from the bottom; radial: clockwise from the top.
    int fillOrigin = 0;

    float fillAmount() const { return _fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1;
};

}  // namespace rg
