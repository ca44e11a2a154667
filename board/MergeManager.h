#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

// The shape templates by level (entry k is level k + 1) and the merge result rule.
class MergeManager : public Component {
    RG_COMPONENT(MergeManager)

public:
    std::vector<Ref<GameObject>> objectTemplates;

    // The template that merging two shapes of hitObject's level makes: the next level,
    // except at the top two levels, where it is the same level.
    GameObject* Merge(const GameObject* hitObject) const;
    // The template of that level (nullptr outside the list).
    GameObject* Merge(int shapeLevel) const;
};

}  // namespace rg
