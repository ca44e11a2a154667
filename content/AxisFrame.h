#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace rg {

class Transform;

// A placement made of quarter turns and axis scales: a position, a rotation that maps every
// axis onto an axis, and a scale per axis (negative allowed). The placement tables of the
// shapes are of this kind, and so is every part of a shape template, which lets the builder
// solve exactly the local placement a part needs so that it lands where the design puts it
// once its shape is seated: local = parent^-1 * wanted.
struct AxisFrame {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();

    static AxisFrame Euler(Vector3 position, Vector3 eulerDegrees, Vector3 scale = Vector3::one());

    // This frame followed by a child's: the child's placement in this frame's parent space.
    AxisFrame operator*(const AxisFrame& child) const;
    // The child placement `local` with parent * local == wanted.
    static AxisFrame Solve(const AxisFrame& parent, const AxisFrame& wanted);
    Vector3 TransformPoint(Vector3 p) const;

    // Writes the frame as the transform's local position, rotation and scale.
    void ApplyLocal(Transform* t) const;

    // The axis that `rotation` maps the axis i (0 x, 1 y, 2 z) onto.
    int MappedAxis(int i) const;
};

}  // namespace rg
