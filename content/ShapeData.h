#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace rg {

// The kinds of track element a shape can carry.
enum class ElementKind { Pin, EntryFlap, ExitFlap, Corner, TriangleRoad, ReverseRoad };

// One track element of a shape, placed in cell units from the centre of the shape's socket
// (x right, y up; the cell spans -0.5 .. 0.5), whatever the placement tables do to the shape.
struct ElementData {
    ElementKind kind = ElementKind::Pin;
    Vector2 at;
    Vector3 pinDirection = Vector3::down();  // pins
    double pinVal = 1;                       // flaps: gold per ball
    // Triangle roads: the five vectors of TriangeleRoad.
    Vector3 ballDirection = Vector3::right();
    Vector3 direction = Vector3::right();
    Vector3 directionRot = Vector3::back();
    Vector3 reverseDirection = Vector3::left();
    Vector3 reverseDirectionRot = Vector3::forward();
};

// A shape template of one merge level: its value per hit, its colours and its elements.
struct ShapeData {
    int level = 1;
    std::string name;
    double value = 1;
    Color color = Color::white();
    Color accent = Color::white();
    std::vector<ElementData> elements;
};

// The trigger boxes of the elements, in cell units: width along the ball's travel (x), height
// across it (y) and depth (z).
struct ElementSizes {
    Vector3 pin{0.1f, 0.5f, 0.2f};
    Vector3 flap{0.1f, 0.5f, 0.2f};
    Vector3 road{0.1f, 0.5f, 0.2f};
    Vector3 corner{0.1f, 0.5f, 0.2f};
};

// Every shape level, in level order (entry k is level k + 1).
struct ShapesData {
    ElementSizes sizes;
    // The pickable body of every shape (cell units) and the depth of its centre behind the balls.
    Vector2 bodySize{0.84f, 0.84f};
    float bodyDepth = 0.3f;
    std::vector<ShapeData> shapes;
};

}  // namespace rg
