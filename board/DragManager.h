#pragma once

#include "platform/core/EventChannel.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rg {

// Picks up, drags, drops, switches and merges shapes, and seats shapes in their sockets.
class DragManager : public Component {
    RG_COMPONENT(DragManager)

public:
    static inline EventChannel<int> OnShapeMerge;  // the level of the merged shape

    Ref<GameObject> objectToMove;  // the shape being dragged, or none
    Ref<GameObject> _lastParent;   // the socket the dragged shape came from

    // Sets the dragged shape down in that socket.
    void OnRelease(GameObject* socket);

    // Placement tables: local position, rotation and scale of a shape in its socket, by level.
    Vector3 GetSnapPos(const GameObject* shape) const;
    Vector3 GetLocalEulerAngles(const GameObject* shape) const;
    Vector3 GetLocalScale(const GameObject* shape) const;
    // Parents the shape to the socket and seats it from the three tables.
    void Seat(GameObject* shape, GameObject* socket) const;
};

}  // namespace rg
