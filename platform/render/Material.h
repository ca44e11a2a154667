#pragma once

#include <string>

#include "platform/math/Color.h"

namespace rg {

// How a surface looks: a base colour, an optional glow and an optional texture. A value:
// assigning one to a renderer copies it.
struct Material {
    std::string name;
    Color color = Color::white();
    // Added on top of the lit colour when emissive is set.
    bool emissive = false;
    Color emissionColor = Color::black();
    // The texture's name in the front end's resources; empty for none.
    std::string texture;
    // Drawn without lighting (backgrounds, effects).
    bool unlit = false;
    // 0 matte to 1 polished: a sharper highlight and the sky mirrored at grazing angles.
    float gloss = 0;
    // How far behind the body (world units along the light) its soft shadow falls; 0 casts none.
    float shadow = 0;

    bool operator==(const Material&) const = default;
};

}  // namespace rg
