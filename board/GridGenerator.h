#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rg {

// Lays out a rectangular grid of sockets under its own object, copied from a socket template.
// A layout tool: the level builder runs it, play never does.
class GridGenerator : public Component {
    RG_COMPONENT(GridGenerator)

public:
    Ref<GameObject> socketTemplate;
    int xTiles = 10;
    int yTiles = 10;
    Vector3 tileScale = Vector3::one();
    float xSpace = 1;
    float ySpace = 1;
    std::vector<Ref<GameObject>> tiles;  // column by column, row 0 upward within a column

    // Replaces the previous grid: the old sockets are destroyed at once, then xTiles x yTiles
    // new ones named "X:i Y:j" are made.
    void CreateGrid();
};

}  // namespace rg
