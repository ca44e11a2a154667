#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace rg {

// The HUD's small pictures, painted in code: the coin, a ball, a cup, the income arrow, a
// pointing hand, a star, a cog (options), a folded map, a padlock and one picture per shape
// level (its tile in the shape's colours with its row of track
// elements). Each is a square RGBA image with straight alpha, rows from the top; the image's
// colour tints it when it is drawn.
class IconPainter {
public:
    // The look of one shape level, for its picture.
    struct ShapeLook {
        Color color = Color::white();
        Color accent = Color::white();
        // Its track elements left to right: 'p' pin, 'f' flap, 'r' road, 'c' corner.
        std::string elements;
    };

    // The shape levels in order ("shape1" is the first).
    void SetShapes(std::vector<ShapeLook> shapes) { _shapes = std::move(shapes); }

    // Whether a sprite name has a picture ("coin", "ball", "cup", "income", "hand", "star",
    // "gear", "map", "lock", "shapeN").
    bool Knows(const std::string& sprite) const;
    // The picture of a sprite at size x size pixels (4 bytes a pixel); empty when it has none.
    std::vector<std::uint8_t> Paint(const std::string& sprite, int size) const;

private:
    // The shape level named by "shapeN" (0 based), or -1.
    int ShapeIndex(const std::string& sprite) const;

    std::vector<ShapeLook> _shapes;
};

}  // namespace rg
