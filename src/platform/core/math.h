#pragma once
// Small value types for positions and colours. Plain aggregates so behaviours
// can copy them freely and the inspector can read them as three numbers.
#include <cmath>

namespace sv {

// A 2D point or size (screen pixels, canvas pixels or world units by context).
struct Vec2 {
    float x = 0, y = 0;
};

// A world position, scale or displacement.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    // Component-wise sum and difference; scaling by a number; exact equality.
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    // Length in the x-y plane and z together.
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Moves `from` towards `to` by at most `maxStep`, never overshooting.
inline Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    Vec3 d = to - from;
    float len = d.length();
    if (len <= maxStep || len == 0.0f) return to;
    return from + d * (maxStep / len);
}

// A colour with alpha, each 0..1; the default is opaque white (no tint).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// The same colour fully transparent: where an effect fades to.
inline Color fade(Color c) {
    c.a = 0;
    return c;
}

}  // namespace sv
