#pragma once

#include "platform/scene/Component.h"

namespace rg {

class GameManager;

// A corner shape: sends every ball straight back and pays the shape's value.
class Object9Corner : public Component {
    RG_COMPONENT(Object9Corner)

public:
    Ref<GameManager> _gm;

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

private:
    bool _noShapeLogged = false;
};

}  // namespace rg
