/*
 * Builds an object tree in which each part is described by its placement in one shared design
 * space. Root starts the tree, and Child, Mesh and Label hang further parts under a TemplatePart
 * they are given. Each returns the new object together with its design-space frame, which the next
 * call solves against, so a parent must exist before its children. Box relies on that same frame
 * to fit a collider to a design-space box.
 */
#include "content/TemplateParts.h"

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rg {

TemplatePart TemplateParts::Root(const std::string& name, const AxisFrame& frame, bool isTemplate) {
    GameObject* g = isTemplate ? GameObject::CreateTemplate(name) : GameObject::Create(name);
    frame.ApplyLocal(g->transform());
    return {g, frame};
}

TemplatePart TemplateParts::Child(const TemplatePart& parent, const std::string& name, const AxisFrame& wanted) {
    // Takes its kind from the parent, so a tree begun as a template stays one throughout.
    GameObject* g = parent.object->isTemplate() ? GameObject::CreateTemplate(name) : GameObject::Create(name);
    g->transform()->SetParent(parent.object->transform(), false);
    AxisFrame::Solve(parent.frame, wanted).ApplyLocal(g->transform());
    // Returns the wanted frame, not the solved local one, because the part's own children are
    // solved against design-space placements.
    return {g, wanted};
}

TemplatePart TemplateParts::Mesh(const TemplatePart& parent, const std::string& name, const MeshShape& mesh,
                                 const Material& material, const AxisFrame& wanted) {
    TemplatePart part = Child(parent, name, wanted);
    part.object->AddComponent<MeshRenderer>(mesh, material);
    return part;
}

BoxCollider* TemplateParts::Box(const TemplatePart& part, Vector3 centre, Vector3 size, bool trigger) {
    auto* box = part.object->AddComponent<BoxCollider>();
    const AxisFrame& f = part.frame;
    // Into the part's own space: the centre by the inverse placement, each side along the axis
    // that the part's rotation turns it onto.
    const Vector3 d = f.rotation.Inverse() * (centre - f.position);
    // No scale component may be zero, as the centre and the sides are divided by it.
    box->SetCenter({d.x / f.scale.x, d.y / f.scale.y, d.z / f.scale.z});
    Vector3 local;
    // With a quarter turn about z, scale (2, 1, 1) and size (4, 6, 1), local x lies along design
    // y: 6 / 2 = 3, and local y gets 4 / 1 = 4. The absolute value keeps sides positive under a
    // mirroring scale.
    for (int i = 0; i < 3; ++i) local[i] = size[f.MappedAxis(i)] / std::fabs(f.scale[i]);
    box->SetSize(local);
    box->SetTrigger(trigger);
    return box;
}

TemplatePart TemplateParts::Label(const TemplatePart& parent, const std::string& name, const AxisFrame& wanted,
                                  float unitsPerCanvasUnit, Vector2 size, const std::string& text, int fontSize,
                                  Color color, Color badge) {
    AxisFrame scaled = wanted;
    // At 0.01 and a wanted scale of 1, a 200 by 100 canvas covers 2 by 1 design units.
    scaled.scale = wanted.scale * unitsPerCanvasUnit;
    TemplatePart part = Child(parent, name, scaled);
    auto* canvas = part.object->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->rectTransform()->SetSizeDelta(size);
    auto widget = [&](const char* widgetName) {
        GameObject* g =
            part.object->isTemplate() ? GameObject::CreateTemplate(widgetName) : GameObject::Create(widgetName);
        g->transform()->SetParent(part.object->transform(), false);
        g->AddComponent<RectTransform>()->Stretch();
        return g;
    };
    // A badge colour with zero alpha creates no badge object at all.
    if (badge.a > 0) {
        auto* image = widget("Badge")->AddComponent<Image>();
        image->sprite = "circle";
        image->SetColor(badge);
        image->raycastTarget = false;
    }
    auto* t = widget("Text")->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->bold = true;
    t->SetColor(color);
    return part;
}

Material TemplateParts::Mat(Color color, float emission, float gloss) {
    Material m;
    m.color = color;
    m.gloss = gloss;
    if (emission > 0) {
        m.emissive = true;
        // Emission multiplies the colour without clamping: red 0.5 at emission 3 gives 1.5. Alpha
        // stays 1 whatever the colour's own alpha.
        m.emissionColor = {color.r * emission, color.g * emission, color.b * emission, 1};
    }
    return m;
}

}  // namespace rg
