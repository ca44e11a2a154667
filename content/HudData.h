#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Text.h"

namespace rg {

// One node of the HUD's widget tree: a rectangle placed in its parent (canvas units), with an
// optional image, text, button and group alpha. A role names what the level builder wires
// the node to (the gold text, the buy-shape button, a panel, ...); nodes without a role are
// decoration.
struct WidgetData {
    std::string name;
    std::string role;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100, 100};
    bool active = true;
    bool hasImage = false;
    std::string sprite;
    Color color = Color::white();
    bool raycastTarget = true;
    bool hasText = false;
    std::string text;
    int fontSize = 36;
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool hasButton = false;
    bool hasGroup = false;
    std::vector<WidgetData> children;
};

// The HUD and its panels, and the texts the code composes.
struct HudData {
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    WidgetData root;
    // Text of the level map's buttons; "{0}" is replaced by the level number.
    std::string levelButtonText = "{0}";
    // Offset from one level button to the next, in canvas units.
    Vector2 levelButtonStep{0, -170};
    // Offset from one achievement row to the next (rows hang from the top of their container).
    Vector2 achievementRowStep{0, -170};
    // One picture per shape level (the keep-shape offer and the bonus balloon).
    std::vector<std::string> shapeIcons;
};

}  // namespace rg
