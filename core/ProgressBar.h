#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace rg {

class Image;

// A bar whose mask fills from minimum to maximum as current moves.
class ProgressBar : public Component {
    RG_COMPONENT(ProgressBar)

public:
    int minimum = 0;
    int maximum = 100;
    int current = 0;
    Ref<Image> mask;
    Ref<Image> fill;
    Color color{1, 1, 1, 1};

    void Update() override;

private:
    void GetCurrentFill();
    bool _reportedEmptyRange = false;
};

}  // namespace rg
