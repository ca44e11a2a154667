#pragma once

#include <string_view>
#include <vector>

namespace rg {

// What a HUD node needs to carry for the level builder to wire it.
enum class WidgetNeed { Object, Text, Image, Button };

// The roles of the HUD's widget tree: what the level builder wires each node to, what it must
// carry, and how many nodes take it.
class HudRoles {
public:
    struct Role {
        std::string_view name;
        WidgetNeed need;
        int count;  // nodes with this role; 0 for "any number"
        std::string_view meaning;
    };

    static const std::vector<Role>& All();
    // The role of that name, or nullptr.
    static const Role* Find(std::string_view name);
    static std::string_view NeedName(WidgetNeed need);
};

}  // namespace rg
