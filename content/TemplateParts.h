#pragma once

#include <string>

#include "content/AxisFrame.h"
#include "platform/math/Color.h"
#include "platform/render/MeshShape.h"

namespace rg {

class BoxCollider;
class GameObject;
class MeshRenderer;
struct Material;

// A part of a template under construction: its object and where it stands in the design
// space (the socket's space for shapes, the world for board pieces).
struct TemplatePart {
    GameObject* object = nullptr;
    AxisFrame frame;  // placement in the design space
};

// Helpers that build template objects part by part: each part is placed by where it must end
// up in the design space, and its local placement is solved against its parent's.
class TemplateParts {
public:
    // A template (or scene) object under `parent` placed at `wanted` in the design space.
    static TemplatePart Child(const TemplatePart& parent, const std::string& name, const AxisFrame& wanted);
    // A root: a template object with the given local placement (which is its design frame).
    static TemplatePart Root(const std::string& name, const AxisFrame& frame, bool isTemplate = true);
    // A child carrying a mesh drawn at `wanted` (its mesh in the wanted frame's units).
    static TemplatePart Mesh(const TemplatePart& parent, const std::string& name, const MeshShape& mesh,
                             const Material& material, const AxisFrame& wanted);
    // A box collider on the part, covering the axis-aligned box `centre` +- `size` / 2 of the
    // design space.
    static BoxCollider* Box(const TemplatePart& part, Vector3 centre, Vector3 size, bool trigger);
    // A world-space canvas with one text (the level label of a shape, a floating reward);
    // `unitsPerCanvasUnit` sets the text's scale in the design space.
    static TemplatePart Label(const TemplatePart& parent, const std::string& name, const AxisFrame& wanted,
                              float unitsPerCanvasUnit, Vector2 size, const std::string& text, int fontSize,
                              Color color, Color badge);
    static Material Mat(Color color, float emission = 0, float gloss = 0);
};

}  // namespace rg
