#pragma once

#include "platform/core/EventChannel.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/tween/Sequence.h"

namespace rg {

class Camera;
class GameManager;
class KeepShapeManager;
class MergeManager;
class ObjectManager;
struct RaycastHit;

// Picks up, drags, drops, switches and merges shapes, and seats shapes in their sockets.
class DragManager : public Component {
    RG_COMPONENT(DragManager)

public:
    static inline EventChannel<int> OnShapeMerge;  // the level of the merged shape

    // How a shape of some level sits in its socket.
    struct Placement {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };

    Ref<KeepShapeManager> keepShapeManager;  // consulted outside Version1 only
    Ref<GameObject> objectToMove;            // the shape being dragged
    Ref<GameObject> vfx;                     // template of the merge effect
    Ref<GameObject> _lastParent;             // the socket the dragged shape came from

    void Awake() override;
    void Update() override;

    // Sets the dragged shape down in that socket (seated from the tables) and stores the board.
    void OnRelease(GameObject* socket);
    // The two answers of the keep-shape offer.
    void KeepShape(int shapeLevel, GameObject* lastParent, GameObject* mergedGrid);
    void NotKeepShape(GameObject* targetGrid);

    // Placement tables: local position, rotation and scale of a shape in its socket, by level.
    Vector3 GetSnapPos(const GameObject* shape) const;
    Vector3 GetLocalEulerAngles(const GameObject* shape) const;
    Vector3 GetLocalScale(const GameObject* shape) const;
    // The three table rows of a shape (its level decides), for code without a DragManager.
    static Placement PlacementOf(const GameObject* shape);
    // Parents the shape to the socket and seats it from the three tables.
    void Seat(GameObject* shape, GameObject* socket) const;

    bool isDragging() const { return _isDragging; }

private:
    void PickUp();
    void OnReleaseMovment(const RaycastHit& hit);
    // Outside Version1 a ready keep-shape offer opens its panel; otherwise merge or switch.
    void OfferOrMerge(ObjectManager* target, GameObject* targetSocket, bool keepOffer);
    // The dragged shape and the target are of one level and merges are allowed.
    bool WouldMerge(const ObjectManager* target) const;
    void OnSwitch(GameObject* targetObject);
    // Merges the dragged shape into the target, or switches them; false when neither could be
    // done and the dragged shape went back to its socket.
    bool Merge(GameObject* target);
    void SetColliders(bool enabled);
    void KillPins(GameObject* parent);
    // Removes one entry of GameManager.objects.
    void Forget(GameObject* shape);

    Ref<GameManager> _gm;
    Ref<MergeManager> _merge;
    Ref<Camera> _cam;
    Ref<GameObject> vfxSpawned;
    bool _isDragging = false;
    Sequence _switch;  // the two shapes of a switch gliding to their sockets
    Vector3 offset;
    Vector3 screenPoint;
    int _defaultLayer = 0;
};

}  // namespace rg
