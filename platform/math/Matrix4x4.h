/*
 * Transforms for column vectors: the point stands to the right of the matrix, so in a product the
 * right-hand factor acts first. TRS builds a matrix from a position, a rotation and a scale, the
 * multiply methods carry points or directions through it, and Inverse leads back. The methods
 * return new values, and only the non-const at() or a direct write to m changes an existing
 * matrix.
 */
#pragma once

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace rg {

// A column-major 4x4 matrix: m[col * 4 + row].
struct Matrix4x4 {
    // A fresh matrix is the identity. TRS relies on this for its bottom row, and Inverse for its
    // answer to a singular matrix.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    // Composes two transforms: (A * B) applied to a point gives A applied to (B applied to the
    // point), so a parent's matrix goes on the left of its child's.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                // Row rr of this matrix times column c of o. The sums go into a separate result,
                // so o may be this same matrix.
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }

    // The full transform including the bottom row, as a perspective projection needs it.
    Vector3 MultiplyPoint(Vector3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        // Divides out the homogeneous coordinate: x = 4 with w = 2 gives 2. With w = 0 the point
        // lies at infinity and no division is possible, so the undivided coordinates are returned.
        if (w != 1.0f && w != 0.0f) return {x / w, y / w, z / w};
        return {x, y, z};
    }
    // Skips the bottom row and the divide. It equals MultiplyPoint only while the bottom row is 0,
    // 0, 0, 1, as it is in a matrix from TRS.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    // Column 3 is left out, so translation does not move a direction. Scale still applies: the
    // result need not be unit length, and under uneven scale a surface normal does not stay
    // perpendicular to its surface.
    Vector3 MultiplyVector(Vector3 v) const {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
    }
    // Columns 0 to 2 are the images of the local x, y and z axes, and for a TRS matrix their
    // lengths are the absolute scales. Column 3 is the translation.
    Vector3 GetColumn3(int c) const { return {at(0, c), at(1, c), at(2, c)}; }

    // Translation * rotation * scale.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Matrix4x4 r;
        // The rotation terms below assume a unit quaternion; any other length would add unwanted
        // scaling or skew.
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        // Each scale factor multiplies a whole column, which makes the scale act along the local
        // axes before the rotation. For 90 degrees about z, zz and wz are both 0.5, so this entry
        // is 0 and the next is s.x: local x turns to y.
        r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
        r.at(1, 0) = (2 * (xy + wz)) * s.x;
        r.at(2, 0) = (2 * (xz - wy)) * s.x;
        r.at(0, 1) = (2 * (xy - wz)) * s.y;
        r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
        r.at(2, 1) = (2 * (yz + wx)) * s.y;
        r.at(0, 2) = (2 * (xz + wy)) * s.z;
        r.at(1, 2) = (2 * (yz - wx)) * s.z;
        r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }

    // General inverse (cofactor expansion); returns identity for a singular matrix.
    Matrix4x4 Inverse() const {
        // Works on the flat array. The inverse of a transpose is the transpose of the inverse, so
        // these formulas hold for row-major as well as column-major storage.
        const float* a = m;
        float inv[16];
        // inv first collects the adjugate, the transposed cofactors, and is divided by the
        // determinant only at the end.
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
                 a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
                 a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
                 a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
                  a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
                 a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
                 a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
                 a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
                  a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
                 a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
                 a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
                  a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
                  a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
                 a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
                 a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
                  a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
                  a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
        // Row 0 of the adjugate times column 0 of the matrix gives the determinant, reusing
        // cofactors already computed.
        float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        Matrix4x4 r;
        // The limit is absolute, so very small scales count as singular too: a uniform scale of
        // 0.001 has determinant 1e-9 and passes, while 1e-7 gives 1e-21 and yields the identity.
        if (std::fabs(det) < 1e-20f) return r;
        for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
        return r;
    }
};

}  // namespace rg
