#pragma once

#include <utility>

#include "platform/render/Material.h"
#include "platform/render/MeshShape.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentList.h"

namespace rg {

// Draws a procedural mesh with a material under its object's world transform. The component's
// enabled flag is its visibility; the window draws every running renderer.
class MeshRenderer final : public Component {
    RG_COMPONENT(MeshRenderer)
    RG_LISTED(MeshRenderer)

public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshShape shape, Material mat = {}) : mesh(shape), material(std::move(mat)) {}

    MeshShape mesh;
    Material material;

    // Enabled and on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }
};

}  // namespace rg
