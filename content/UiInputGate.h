#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class DragManager;

// Keeps the board's drag input out of the HUD's way: in a frame in which a press starts on a
// HUD widget, or while a panel that covers the board is shown, the drag manager sits out the
// frame, so that pressing a button never picks up the shape behind it. A drag already under
// way is never cut. It must run before the drag manager (it is created first).
class UiInputGate : public Component {
    RG_COMPONENT(UiInputGate)

public:
    Ref<DragManager> dragManager;
    std::vector<Ref<GameObject>> coveringPanels;  // while one is shown the board takes no press

    void Update() override;
    void RemapRefs(const RefRemap& remap) override;
};

}  // namespace rg
