#pragma once

#include <initializer_list>
#include <string>

namespace rg {

// Named layers 0..31. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; the game may name the others.
class LayerMask {
public:
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);        // "" when unnamed
    static void SetLayerName(int layer, const std::string& name);
    // A bit mask of the named layers.
    static int GetMask(std::initializer_list<const char*> names);
};

}  // namespace rg
