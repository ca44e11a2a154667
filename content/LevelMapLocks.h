#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class Button;
class Text;

// The level map's locked levels look locked: a padlock in place of the stars on every level
// button the map does not offer, and on the first of them the price of the next level.
class LevelMapLocks : public Component {
    RG_COMPONENT(LevelMapLocks)

public:
    struct Row {
        Ref<Button> button;
        Ref<GameObject> lock;
        std::vector<Ref<GameObject>> stars;  // shown on open levels only
        Ref<Text> label;
        std::string name;  // the label's text without a price
    };
    std::vector<Row> rows;  // entry i is level i + 1

    void Update() override;
    void RemapRefs(const RefRemap& remap) override;
    // Refreshes every row now.
    void Refresh();
};

}  // namespace rg
