#pragma once

#include "balls/HoleMovementType.h"
#include "platform/scene/Component.h"
#include "platform/tween/Sequence.h"

namespace rg {

class PipeManager;

// A hole in the board that swallows rolling balls and carries them back to the pipe: along
// the pipe's corners to a free slot, or, outside Version1, at once and unseen.
class PipeHole : public Component {
    RG_COMPONENT(PipeHole)

public:
    Ref<PipeManager> _pipeManager;
    HoleMovementType _holeType = HoleMovementType::Up;

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

    // Seconds a ball takes from this hole into its slot (0 for None).
    static float PathDuration(HoleMovementType type);

private:
    Routine TeleportBall(Ref<GameObject> ball);
    // The last stage of every path: into the first free slot, then up to its origin.
    void SetParentForBall(GameObject* ball, Sequence& sequence);
    // A corner of the pipe, or nullptr (with one error line) when the pipe lacks it.
    const GameObject* Corner(int index);
    bool _missingCornerLogged = false;
};

}  // namespace rg
