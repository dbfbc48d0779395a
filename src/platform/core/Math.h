#pragma once

#include <cmath>

namespace eng {

// Degrees in one radian: angles are kept in degrees, as the scene documents write them.
inline constexpr float kDegreesPerRadian = 180.0f / 3.14159265358979f;

// 2D vector in world units (metres) or canvas units, depending on who holds it.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

// A counter-clockwise rotation by a number of degrees, its cosine and sine worked out once
// for turning many vectors by the same angle.
struct Turn {
    float c = 1.0f;
    float s = 0.0f;

    Turn() = default;
    explicit Turn(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        c = std::cos(r);
        s = std::sin(r);
    }
    Vec2 operator()(Vec2 v) const { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
};

// Rotates v by degrees counter-clockwise.
inline Vec2 Rotate(Vec2 v, float degrees) {
    return Turn(degrees)(v);
}

// A spot in the town: where an object stands and which way it faces (degrees).
struct Placement {
    Vec2 position;
    float rotation = 0.0f;
    bool operator==(const Placement&) const = default;
};

struct Color {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color&) const = default;
    // The four channels in one number, red highest: a key for caches of drawn things.
    constexpr unsigned Packed() const {
        return static_cast<unsigned>(r) << 24 | static_cast<unsigned>(g) << 16 |
               static_cast<unsigned>(b) << 8 | a;
    }
};

}  // namespace eng
