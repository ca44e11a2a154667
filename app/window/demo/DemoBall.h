#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rg {

class DemoGame;

// A demo ball that rolls across the board, bouncing off its edges, and earns gold for every
// shape it rolls onto.
class DemoBall final : public Component {
    RG_COMPONENT(DemoBall)

public:
    Vector3 velocity{2, 1.5f, 0};
    // The board's inner edges (ball centre), in world units.
    float minX = -3, maxX = 3, minY = -3, maxY = 3;
    Ref<DemoGame> game;

    void Update() override;
    void RemapRefs(const RefRemap& remap) override { remap(game); }

private:
    int _cell = -1;
};

}  // namespace rg
