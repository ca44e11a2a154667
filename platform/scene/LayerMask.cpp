/*
 * Keeps one process-wide table of 32 layer names, searches it by name or indexes it by number, and
 * combines named layers into bit masks.
 */
#include "platform/scene/LayerMask.h"

#include <array>
#include <initializer_list>

namespace rg {

namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return n;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold "", so an empty name would otherwise match slot 3.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names()[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return names()[static_cast<std::size_t>(layer)];
}

// The names of layers 0 to 5 are fixed; an index outside 6..31 is ignored.
void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer >= 6 && layer < 32) names()[static_cast<std::size_t>(layer)] = name;
}

int LayerMask::GetMask(std::initializer_list<const char*> list) {
    int mask = 0;
    for (const char* n : list) {
        int l = NameToLayer(n);
        // Unknown names add no bit; "Water" and "UI" give 16 | 32 = 48.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

}  // namespace rg
