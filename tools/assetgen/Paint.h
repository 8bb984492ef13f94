/*
 * Gives the drawing code its two value types, a 2D vector and a colour, with small functions that
 * return new values and leave their inputs alone. A colour can start as a hex number and pass
 * through mix() or shade() on its way to a paint. Those two do not clamp their factor, so callers
 * keep it in range or send it through clamp01() first.
 */
#pragma once
// Colours and 2D vectors of the drawing code. Colours are straight (not premultiplied) RGBA floats in
// 0..1; canvases store them premultiplied.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gen {

constexpr float kPi = 3.14159265358979f;

struct V2 {
    float x = 0, y = 0;
    constexpr V2() = default;
    constexpr V2(float x_, float y_) : x(x_), y(y_) {}
    constexpr V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
    constexpr V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
    constexpr V2 operator*(float s) const { return {x * s, y * s}; }
    constexpr V2 operator/(float s) const { return {x / s, y / s}; }
    constexpr V2 operator-() const { return {-x, -y}; }
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float dot(V2 o) const { return x * o.x + y * o.y; }
    constexpr float cross(V2 o) const { return x * o.y - y * o.x; }
    // A zero vector stays zero, as it has no length to divide by.
    V2 normalized() const { float l = length(); return l > 0 ? V2(x / l, y / l) : V2(); }
    // With y pointing down on screen a positive angle turns clockwise: (1, 0) turned by kPi / 2
    // becomes about (0, 1).
    V2 rotated(float radians) const
    {
        const float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
};

inline V2 polar(float radius, float radians) { return {radius * std::cos(radians), radius * std::sin(radians)}; }

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Rgba() = default;
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Rgba operator*(float s) const { return {r * s, g * s, b * s, a}; }
};

// 0xRRGGBB, opaque.
constexpr Rgba hex(uint32_t rgb, float alpha = 1)
{
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, alpha};
}

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
// e0 and e1 must differ, as their difference is the divisor. With e0 above e1 the curve falls
// instead of rising: smoothstep(1, 0, 0.25) has t = 0.75 and gives about 0.84.
inline float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Mixes colour and alpha.
inline Rgba mix(Rgba a, Rgba b, float t)
{
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// Brightens (k > 0, towards white) or darkens (k < 0, towards black); alpha kept.
inline Rgba shade(Rgba c, float k)
{
    return k >= 0 ? Rgba(lerp(c.r, 1, k), lerp(c.g, 1, k), lerp(c.b, 1, k), c.a)
                  : Rgba(c.r * (1 + k), c.g * (1 + k), c.b * (1 + k), c.a);
}
// The weights sum to 1, so white gives 1; alpha plays no part.
inline float luminance(Rgba c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

} // namespace gen
