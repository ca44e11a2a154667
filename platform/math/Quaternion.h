/*
 * Rotations as quaternions, built from an axis and angle or from Euler angles, combined by
 * multiplication and applied to vectors. Products act right to left, like the matrices. Nothing
 * here renormalizes, so the formulas depend on callers keeping the quaternion at unit length.
 */
#pragma once

#include <cmath>

#include "platform/math/Vector3.h"

namespace rg {

// A rotation. Euler angles are in degrees and applied z first, then x, then y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v by two cross products instead of the full product q * v * q^-1; the result is the
    // same for a unit quaternion.
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // The conjugate, which is the inverse only at unit length.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.normalized();
        // A quaternion holds half the angle, since it acts on a vector from both sides.
        float h = degrees * 0.5f * kDegToRad;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }

    static Quaternion Euler(Vector3 e) {
        return AngleAxis(e.y, Vector3::up()) * AngleAxis(e.x, Vector3::right()) * AngleAxis(e.z, Vector3::forward());
    }

    // Euler angles in degrees, each in [0, 360), inverse of Euler().
    Vector3 eulerAngles() const {
        float sinX = 2.0f * (w * x - y * z);
        float ex;
        float ey;
        float ez;
        // Near x = +-90 degrees (within about 0.26) y and z turn about the same axis and cannot be
        // told apart, so the whole turn goes to y and z is 0. This also keeps asin away from
        // arguments that rounding pushed past 1.
        if (std::fabs(sinX) >= 0.99999f) {
            ex = std::copysign(90.0f, sinX);
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
            ez = 0;
        } else {
            ex = std::asin(sinX) * kRadToDeg;
            ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
            ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
        }
        return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
    }

    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b) {
        // atan2 of the relative rotation stays precise for small angles, unlike acos of the dot.
        Quaternion r = a.Inverse() * b;
        float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
        // The absolute value treats q and -q as the one rotation they are, keeping the result in
        // [0, 180].
        return 2.0f * std::atan2(v, std::fabs(r.w)) * kRadToDeg;
    }

    static constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    static constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

private:
    static float Wrap360(float a) {
        float r = std::fmod(a, 360.0f);
        // fmod keeps the sign of its input, so -30 becomes 330. A tiny negative angle would round
        // up to 360 itself, which the next line turns into 0.
        if (r < 0) r += 360.0f;
        if (r >= 359.9999f) r = 0;
        return r;
    }
};

}  // namespace rg
