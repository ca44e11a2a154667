#pragma once

#include <array>

#include "platform/scene/Component.h"

namespace rg {

// Remembers the pins of other shapes that this shape's body covers, so that they can be
// shown again when the shape is picked up (its collider goes off and the pins would never
// hear that the overlap ended).
class ObjectCollider : public Component {
    RG_COMPONENT(ObjectCollider)

public:
    static constexpr int kSlots = 4;

    std::array<Ref<GameObject>, kSlots> otherPins;
    int index = 0;  // slots 0 .. index - 1 hold distinct foreign pins

    void OnTriggerEnter(Collider* other) override;
    // Shows every recorded pin again, marks it active and empties the record.
    void ClearPins();
};

}  // namespace rg
