#pragma once
// Glossy spheres seen from above: the look of every ball. Light comes mostly from the viewer so that
// the highlight barely moves when the game turns a ball sprite along its path.
#include "Canvas.h"

namespace gen {

struct V3 {
    float x = 0, y = 0, z = 0;
    constexpr V3() = default;
    constexpr V3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr float dot(V3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr V3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr V3 operator-(V3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 normalized() const
    {
        const float l = std::sqrt(dot(*this));
        return l > 0 ? V3(x / l, y / l, z / l) : V3();
    }
    // Turned about the x axis (the ball's rolling axis).
    V3 rotatedX(float a) const
    {
        const float c = std::cos(a), s = std::sin(a);
        return {x, y * c - z * s, y * s + z * c};
    }
};

struct SphereLook {
    float gloss = 1.f;     // strength of the sharp window highlight
    float rimDark = 0.6f;  // darkening towards the outline
    float sheen = 0.22f;   // sky reflection at grazing angles
    float metal = 0.f;     // 1: highlights take the surface colour (gold, silver)
};

// Lit colour of a surface point with normal n (x right, y up, z to the viewer) and colour albedo.
Rgba shadeSphere(V3 n, Rgba albedo, const SphereLook& look);

// Renders a sphere of `radius` pixels centred in a size x size picture, `ss` x `ss` samples per
// pixel; albedo(n) gives the surface colour at view normal n.
template <class AlbedoFn>
Canvas renderSphere(int size, float radius, const SphereLook& look, AlbedoFn&& albedo, int ss = 4)
{
    Canvas c(size, size);
    const float centre = float(size) * 0.5f, inv = 1.f / float(ss * ss);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Rgba sum;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    const float x = (float(px) + (float(i) + 0.5f) / float(ss) - centre) / radius;
                    const float y = (centre - float(py) - (float(j) + 0.5f) / float(ss)) / radius;
                    const float r2 = x * x + y * y;
                    if (r2 >= 1) continue;
                    const V3 n(x, y, std::sqrt(1 - r2));
                    const Rgba s = shadeSphere(n, albedo(n), look);
                    sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += 1;
                }
            c.at(px, py) = {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
        }
    return c;
}

} // namespace gen
