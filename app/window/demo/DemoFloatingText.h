#pragma once

#include "platform/scene/Component.h"

namespace rg {

// A floating reward text in the scene: it rises, fades out and removes itself.
class DemoFloatingText final : public Component {
    RG_COMPONENT(DemoFloatingText)

public:
    float lifetime = 1.1f;
    float riseSpeed = 1.2f;

    void Update() override;

private:
    float _age = 0;
};

}  // namespace rg
