/*
 * Plain value arithmetic on pairs of floats, with an equality that tolerates small rounding
 * differences.
 */
#pragma once

#include <cmath>

namespace rg {

// A 2-vector of floats: screen points, widget sizes and anchored positions.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Equal means closer than about 1e-5, compared as a squared distance. This is not transitive,
    // so it does not suit hashing or sorted keys.
    constexpr bool operator==(Vector2 o) const {
        float dx = x - o.x, dy = y - o.y;
        return dx * dx + dy * dy < 9.9999994e-11f;
    }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // t is not limited: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

}  // namespace rg
