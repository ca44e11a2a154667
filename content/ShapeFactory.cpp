#include "content/ShapeFactory.h"

#include <string>

#include "balls/FinishPin.h"
#include "balls/Object9Corner.h"
#include "balls/PinSystem.h"
#include "balls/ReverseRoad.h"
#include "balls/StartPin.h"
#include "balls/TriangeleRoad.h"
#include "board/DragManager.h"
#include "board/ObjectCollider.h"
#include "board/ObjectManager.h"
#include "content/TemplateParts.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rg {

namespace {

// Only the colour channels are scaled; alpha is kept, so a darker shade is no more see-through
// than its source.
Color Darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A design frame at a point of the cell (cell units from its centre, z from the balls' plane,
// positive away from the camera), upright, one cell to a unit.
AxisFrame At(const ShapeFactory::Space& s, float x, float y, float z = 0) {
    // With the default space one cell is 1 / 0.25 = 4 socket units and the balls' plane lies at z
    // = -0.5 / 0.25 = -2. The plate's z of 0.3 therefore becomes 0.3 * 4 - 2 = -0.8. The frame's
    // scale is also 4, which lets meshes be given in cell units.
    const float k = s.cellUnits();
    return {{x * k, y * k, z * k - s.socketDepth / s.socketScale}, Quaternion::identity(), Vector3::one() * k};
}

// The same point with the element's own turned frame: the rotation it keeps in the shape
// (its swing or flip turns from there) seen from the socket.
AxisFrame Turned(const AxisFrame& shape, const AxisFrame& at, Vector3 localEuler) {
    AxisFrame f = at;
    // Child later solves this frame against the same shape frame, which cancels the shape's
    // rotation and leaves localEuler as the part's local rotation. Position and scale still come
    // from the upright frame.
    f.rotation = (shape * AxisFrame::Euler({}, localEuler)).rotation;
    return f;
}

// For sizes only: it scales but adds no depth offset, so a position has to go through At instead.
Vector3 Cells(const ShapeFactory::Space& s, Vector3 v) {
    return v * s.cellUnits();
}

}  // namespace

// The result is a local rotation, to be passed through Turned. Down has no test of its own: it
// shares the last return with every direction that equals none of the three above, a diagonal for
// instance.
Vector3 ShapeFactory::PinRestEuler(Vector3 d) {
    // The swing targets (PinSystem::GetAnimRotate) lie 30 degrees either side of these.
    if (d == Vector3::left()) return {90, 0, -90};
    if (d == Vector3::right()) return {90, 0, 90};
    if (d == Vector3::up()) return {90, 0, 180};
    return {90, 0, 0};
}

GameObject* ShapeFactory::Build(const ShapeData& shape, const ShapesData& all, const Space& s) {
    GameObject* root =
        GameObject::CreateTemplate(shape.name.empty() ? "Shape " + std::to_string(shape.level) : shape.name);
    root->tag = "Object";
    // The pickable body first: it is the collider that a drag switches off.
    auto* record = root->AddComponent<ObjectManager>();
    record->level = shape.level;
    record->value = shape.value;
    const DragManager::Placement seat = DragManager::PlacementOf(root);
    const AxisFrame frame = AxisFrame::Euler(seat.position, seat.euler, seat.scale);
    frame.ApplyLocal(root->transform());
    const TemplatePart self{root, frame};
    TemplateParts::Box(self, At(s, 0, 0, all.bodyDepth).position, Cells(s, {all.bodySize.x, all.bodySize.y, 0.1f}),
                       false);
    root->AddComponent<ObjectCollider>();

    // Child 0: the tile and its lane; child 1: the level label. The tile is a glazed piece
    // with a rounded edge and a soft shadow in its slot; the lane a darker band across it
    // along the balls' way, its bevelled edges catching the light like rails.
    Material tile = TemplateParts::Mat(shape.color, 0, 0.55f);
    tile.shadow = 0.1f;
    TemplatePart base =
        TemplateParts::Mesh(self, "Base", MeshShape::Tray({0.86f, 0.86f, 0.12f}, 0.16f, 0, 0), tile, At(s, 0, 0, 0.3f));
    TemplateParts::Mesh(base, "Lane", MeshShape::Tray({0.86f, 0.38f, 0.03f}, 0.05f, 0, 0),
                        TemplateParts::Mat(Darker(shape.color, 0.55f), 0, 0.6f), At(s, 0, 0, 0.245f));
    TemplateParts::Label(self, "Label", At(s, 0.3f, 0.3f, -0.2f), 0.0045f, {64, 64}, std::to_string(shape.level), 40,
                         Color::white(), {0.05f, 0.06f, 0.13f, 0.85f});

    const Material accent = TemplateParts::Mat(shape.accent, 0.15f, 0.5f);
    int n = 0;
    for (const ElementData& e : shape.elements) {
        const std::string tag = std::to_string(++n);
        const AxisFrame at = At(s, e.at.x, e.at.y);
        const Vector3 centre = at.position;
        switch (e.kind) {
            case ElementKind::Pin: {
                TemplatePart pin =
                    TemplateParts::Child(self, "Pin " + tag, Turned(frame, at, PinRestEuler(e.pinDirection)));
                pin.object->tag = "Pin";
                TemplateParts::Box(pin, centre, Cells(s, all.sizes.pin), true);
                // Child 0 the post (its renderer is hidden while a neighbour covers the pin), child 1 its head.
                AxisFrame post = at;
                post.rotation = AxisFrame::Euler({}, {90, 0, 0}).rotation;
                TemplateParts::Mesh(pin, "Post", MeshShape::Cylinder(0.055f, 0.3f), accent, post);
                Material head = TemplateParts::Mat(Color::white(), 0.2f, 0.9f);
                head.shadow = 0.12f;
                TemplateParts::Mesh(pin, "Head", MeshShape::Sphere(0.075f), head, At(s, e.at.x, e.at.y, -0.15f));
                pin.object->AddComponent<PinSystem>()->_pinDirection = e.pinDirection;
                break;
            }
            case ElementKind::EntryFlap:
            case ElementKind::ExitFlap: {
                const bool entry = e.kind == ElementKind::EntryFlap;
                TemplatePart flap = TemplateParts::Child(self, (entry ? "Entry flap " : "Exit flap ") + tag,
                                                         Turned(frame, at, {0, 180, 90}));
                TemplateParts::Box(flap, centre, Cells(s, all.sizes.flap), true);
                // A paddle across the lane turning on a metal hub.
                TemplateParts::Mesh(
                    flap, "Leaf", MeshShape::Box({0.08f, 0.36f, 0.22f}),
                    TemplateParts::Mat(entry ? Color{1, 0.8f, 0.25f, 1} : Color{0.35f, 0.95f, 0.55f, 1}, 0.15f, 0.6f),
                    at);
                AxisFrame hub = at;
                hub.rotation = AxisFrame::Euler({}, {90, 0, 0}).rotation;
                TemplateParts::Mesh(flap, "Hub", MeshShape::Cylinder(0.06f, 0.26f),
                                    TemplateParts::Mat({0.85f, 0.88f, 0.95f, 1}, 0, 0.8f), hub);
                if (entry) {
                    flap.object->AddComponent<StartPin>()->pinVal = e.pinVal;
                } else {
                    flap.object->AddComponent<FinishPin>()->pinVal = e.pinVal;
                }
                break;
            }
            case ElementKind::TriangleRoad: {
                TemplatePart road = TemplateParts::Child(self, "Triangle road " + tag, at);
                TemplateParts::Box(road, centre, Cells(s, all.sizes.road), true);
                // A wedge leaning the way the main turn sends balls.
                const float lean = e.direction.y > 0 ? 1.0f : (e.direction.y < 0 ? -1.0f : 0.0f);
                TemplateParts::Mesh(
                    road, "Wedge",
                    MeshShape::TriangularPrism({-0.09f, -0.17f}, {0.09f, -0.17f}, {0.09f * lean, 0.17f}, 0.2f), accent,
                    at);
                auto* t = road.object->AddComponent<TriangeleRoad>();
                t->_ballDirection = e.ballDirection;
                t->_Direction = e.direction;
                t->_DirectionRot = e.directionRot;
                t->_reverseDirection = e.reverseDirection;
                t->_reverseDirectionRot = e.reverseDirectionRot;
                break;
            }
            case ElementKind::ReverseRoad: {
                TemplatePart road = TemplateParts::Child(self, "Reverse road " + tag, at);
                TemplateParts::Box(road, centre, Cells(s, all.sizes.road), true);
                TemplateParts::Mesh(road, "Bar", MeshShape::Box({0.07f, 0.4f, 0.2f}),
                                    TemplateParts::Mat({1, 0.35f, 0.3f, 1}, 0.25f), at);
                road.object->AddComponent<ReverseRoad>();
                break;
            }
            case ElementKind::Corner: {
                // The corner is the shape itself: its second box, a trigger.
                TemplateParts::Box(self, centre, Cells(s, all.sizes.corner), true);
                AxisFrame bumper = at;
                bumper.rotation = AxisFrame::Euler({}, {90, 0, 0}).rotation;
                TemplateParts::Mesh(self, "Corner", MeshShape::Cylinder(0.12f, 0.24f),
                                    TemplateParts::Mat({1, 0.5f, 0.2f, 1}, 0.3f), bumper);
                if (!root->GetComponent<Object9Corner>()) root->AddComponent<Object9Corner>();
                break;
            }
        }
    }
    return root;
}

}  // namespace rg
