#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/tween/Sequence.h"

namespace rg {

class GameManager;

// A rotating pin inside a shape: a passing ball pays the shape's value and loses a health
// point while the pin swings aside; a ball coming straight against the pin is sent back.
// A neighbouring shape over the pin hides it and switches it off.
class PinSystem : public Component {
    RG_COMPONENT(PinSystem)

public:
    Ref<GameManager> _gm;
    Vector3 _pinDirection;  // one of the four axis directions, set per pin
    bool isActive = true;   // false while a neighbouring shape covers the pin
    Sequence sequence;      // the current swing
    Vector3 startRot;       // local Euler angles the swing returns to

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // The local Euler angles a ball travelling along ballDirection swings the pin to.
    Vector3 GetAnimRotate(Vector3 ballDirection) const;

private:
    // A shape other than the pin's own.
    bool IsNeighbour(Collider* other) const;
    // The object of the pin's own shape (or its parent when it has none). Looked up again
    // only when the pin has a new parent: the pin's own shape sits in every trigger-stay
    // report of every fixed step, and a walk up the tree each time is costly.
    const GameObject* OwnShape() const;
    void SetShown(bool shown);
    bool _noShapeLogged = false;
    mutable Ref<GameObject> _ownShape;
    mutable Ref<GameObject> _ownShapeFor;  // the parent it was found under
};

}  // namespace rg
