#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class Button;

// The back key (Esc): closes the panel on top through its own close button, so that the
// panel does exactly what a click on that button does (stored state, time scale, the sliding
// sheet). On the board it does nothing, and so does it while the panel on top has no way to
// be closed (the offline earnings prize must be collected).
class PanelCloser : public Component {
    RG_COMPONENT(PanelCloser)

public:
    struct Entry {
        Ref<GameObject> panel;
        Ref<Button> closeButton;  // null: the panel cannot be closed by the back key
    };
    std::vector<Entry> panels;

    void Update() override;

    // The shown panel drawn last (on top), or null on the board.
    const Entry* TopPanel() const;
    // What the back key does: true when it closed (clicked) something.
    bool Back();

    void RemapRefs(const RefRemap& remap) override;
};

}  // namespace rg
