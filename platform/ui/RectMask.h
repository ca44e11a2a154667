#pragma once

#include "platform/scene/Component.h"

namespace rg {

// Keeps what is below it inside its rectangle: a widget below that draws and does not lie
// wholly inside is left out with its subtree, from drawing and from hit testing alike. A list
// that scrolls under it thus shows whole rows only.
class RectMask final : public Component {
    RG_COMPONENT(RectMask)
};

}  // namespace rg
