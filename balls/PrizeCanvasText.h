#pragma once

#include "platform/scene/Component.h"

namespace rg {

class Text;

// Colours a floating reward text with the game's current reward colour when it appears.
class PrizeCanvasText : public Component {
    RG_COMPONENT(PrizeCanvasText)

public:
    Ref<Text> prizeCanvasText;

    void Start() override;
    void RemapRefs(const RefRemap& remap) override { remap(prizeCanvasText); }
};

}  // namespace rg
