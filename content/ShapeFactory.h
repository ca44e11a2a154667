#pragma once

#include "content/ShapeData.h"

namespace rg {

class GameObject;

// Builds the shape templates. A shape stands in its socket as the socket's placement tables
// put it (a position, rotation and scale that depend on its level); every part below it is
// placed through the inverse of that, so that the visible shape and its track elements sit
// centred and upright in the socket whatever the table does.
//
// Design space: the socket's own space. A cell of the board is cellSize world units wide
// and the socket is scaled by socketScale, so one cell is cellSize / socketScale socket units.
// The sockets stand socketDepth behind the plane the balls roll in; the elements are placed in
// that plane, the shape's plate just behind it.
class ShapeFactory {
public:
    struct Space {
        float cellSize = 1;
        float socketScale = 0.25f;
        float socketDepth = 0.5f;  // world units from the plane the balls roll in back to the sockets
        float cellUnits() const { return cellSize / socketScale; }
        bool operator<(const Space& o) const {
            if (cellSize != o.cellSize) return cellSize < o.cellSize;
            if (socketScale != o.socketScale) return socketScale < o.socketScale;
            return socketDepth < o.socketDepth;
        }
    };

    // The template of one shape level.
    static GameObject* Build(const ShapeData& shape, const ShapesData& all, const Space& space);
    // The rest rotation (local Euler angles) a pin of that direction swings from.
    static Vector3 PinRestEuler(Vector3 pinDirection);
};

}  // namespace rg
