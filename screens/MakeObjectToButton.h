#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/UIEvent.h"

namespace rg {

class Camera;

// Lets a scene object act as a button: a press whose pointer ray first hits this object's
// collider (within 150 units) runs the actions.
class MakeObjectToButton : public Component {
    RG_COMPONENT(MakeObjectToButton)

public:
    Ref<Camera> _cam;
    UIEvent actions;  // bound in the scene

    void Awake() override;
    void Update() override;
};

}  // namespace rg
