#pragma once

#include "platform/scene/Component.h"

namespace rg {

class ObjectSpawn;

// The bonus balloon: it shows a shape, and a tap plays a rewarded advertisement that places
// that shape on the board. It belongs to the BonusShapeSpawner of its parent.
class RewardBalloon : public Component {
    RG_COMPONENT(RewardBalloon)

public:
    int shapeIndex = 0;  // index into ObjectSpawn.objectTemplates
    Ref<ObjectSpawn> objectSpawn;

    // Offers the shape of that index: shows its picture (child `index` of the first child).
    void ShapeActive(int index, ObjectSpawn* objectSpawn);
    // The balloon's tap: a rewarded advertisement, then the shape when it paid.
    void BalloonClick();
    // Goes without a reward; the spawner counts down to the next balloon.
    void DestroyBalloon();

private:
    void RestartSpawner();
};

}  // namespace rg
