#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace rg {

// Lays the shown children of its widget out in a column, in sibling order: child i at
// `first` + i * `step` (canvas units). The achievement rows use it; they come and go at
// run time, so the column is redone every frame.
class StackLayout : public Component {
    RG_COMPONENT(StackLayout)

public:
    Vector2 first;
    Vector2 step{0, -170};

    void LateUpdate() override;
    // Places the children now.
    void Arrange();
};

}  // namespace rg
