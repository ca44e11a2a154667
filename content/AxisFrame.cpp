/*
 * Composes and inverts placements made of a translation, a quarter-turn rotation and a scale per
 * axis. `operator*` chains a child onto a parent and `Solve` undoes that for a wanted result; both
 * snap the new rotation first and then ask MappedAxis which parent scale each child axis meets.
 * That pairing is exact only while rotations map axes onto axes.
 */
#include "content/AxisFrame.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace rg {

namespace {

Vector3 Axis(int i) {
    return i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward());
}

// Rounds a rotation that maps axes onto axes to exact quarter turns, so that long chains of
// frames do not drift.
Quaternion Snap(Quaternion q) {
    // The components of such a quaternion are 0, 0.5, 0.7071 or 1 in size, so a near value is
    // pulled onto one of these with its sign kept; 0.7069 becomes 0.70710678. Anything else passes
    // through unchanged.
    auto snap = [](float v) {
        const float a = std::fabs(v);
        const float s = v < 0 ? -1.0f : 1.0f;
        if (a < 0.1f) return 0.0f;
        if (std::fabs(a - 0.5f) < 0.05f) return 0.5f * s;
        if (std::fabs(a - 0.70710678f) < 0.05f) return 0.70710678f * s;
        if (a > 0.95f) return s;
        return v;
    };
    return {snap(q.x), snap(q.y), snap(q.z), snap(q.w)};
}

}  // namespace

AxisFrame AxisFrame::Euler(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
    return {position, Snap(Quaternion::Euler(eulerDegrees)), scale};
}

// The largest component of the rotated axis wins, and its sign is ignored.
int AxisFrame::MappedAxis(int i) const {
    const Vector3 v = rotation * Axis(i);
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    if (ax >= ay && ax >= az) return 0;
    return ay >= az ? 1 : 2;
}

Vector3 AxisFrame::TransformPoint(Vector3 p) const {
    return position + rotation * Vector3::Scale(scale, p);
}

// With a child turned 90 degrees about z, its x axis lies along the parent's y, so parent scale
// (2, 3, 1) and child x scale 4 give 3 * 4 = 12.
AxisFrame AxisFrame::operator*(const AxisFrame& child) const {
    AxisFrame out;
    out.position = TransformPoint(child.position);
    out.rotation = Snap(rotation * child.rotation);
    // diag(scale) * R_child = R_child * diag(scale taken along the axes R_child maps onto).
    for (int i = 0; i < 3; ++i) out.scale[i] = scale[child.MappedAxis(i)] * child.scale[i];
    return out;
}

AxisFrame AxisFrame::Solve(const AxisFrame& parent, const AxisFrame& wanted) {
    AxisFrame local;
    local.rotation = Snap(parent.rotation.Inverse() * wanted.rotation);
    // Needs `local.rotation` set already, and no zero in the parent's scale.
    for (int i = 0; i < 3; ++i) local.scale[i] = wanted.scale[i] / parent.scale[local.MappedAxis(i)];
    // TransformPoint in reverse: take off the position, then the rotation, then the scale.
    const Vector3 d = parent.rotation.Inverse() * (wanted.position - parent.position);
    local.position = {d.x / parent.scale.x, d.y / parent.scale.y, d.z / parent.scale.z};
    return local;
}

void AxisFrame::ApplyLocal(Transform* t) const {
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    t->SetLocalScale(scale);
}

}  // namespace rg
