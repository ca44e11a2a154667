#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class GameObject;

// Pops the stars in one by one: each grows to full size over 0.5 s, the next starts 0.1 s later.
class PopupStarsAnimation : public Component {
    RG_COMPONENT(PopupStarsAnimation)

public:
    std::vector<Ref<GameObject>> stars;  // in the order they pop in; they start smaller than full size

    void Start() override;

    void RemapRefs(const RefRemap& remap) override { remap(stars); }

private:
    Routine PopStars();
};

}  // namespace rg
