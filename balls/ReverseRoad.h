#pragma once

#include "platform/scene/Component.h"

namespace rg {

// A road that sends every ball straight back; it pays nothing.
class ReverseRoad : public Component {
    RG_COMPONENT(ReverseRoad)

public:
    void OnTriggerEnter(Collider* other) override;
};

}  // namespace rg
