#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace rg {

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line (or lines, split at '\n') of text drawn in its rectangle.
class Text final : public Graphic {
    RG_COMPONENT(Text)

public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return _text; }
    void SetText(std::string t) { _text = std::move(t); }
    // Font size in canvas units.
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

private:
    std::string _text;
};

}  // namespace rg
