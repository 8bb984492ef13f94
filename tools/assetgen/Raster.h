#pragma once
// Anti-aliased filling of shapes given by signed distance functions, and the paints to fill them.
#include "Canvas.h"
#include "Shapes.h"

namespace gen {

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) x [y0, y1)
};

inline Box fullBox(const Canvas& c) { return {0, 0, c.width(), c.height()}; }
inline Box boxAround(const Canvas& c, V2 centre, V2 half)
{
    return {std::max(0, int(centre.x - half.x) - 2), std::max(0, int(centre.y - half.y) - 2),
            std::min(c.width(), int(centre.x + half.x) + 3), std::min(c.height(), int(centre.y + half.y) + 3)};
}
inline Box boxAround(const Canvas& c, V2 centre, float r) { return boxAround(c, centre, V2(r, r)); }

// Calls put(x, y, p, coverage) for every pixel of the box the shape sdf(p) < 0 covers; edges are
// smoothed over `aa` pixels.
template <class Sdf, class Put>
void coverShape(Box b, Sdf&& sdf, Put&& put, float aa)
{
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const V2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float cov = clamp01(0.5f - sdf(p) / aa);
            if (cov > 0) put(x, y, p, cov);
        }
}

// Fills where sdf(p) < 0 with paint(p) (a straight colour).
template <class Sdf, class PaintFn>
void fillShape(Canvas& c, Box b, Sdf&& sdf, PaintFn&& paint, float aa = 1.f)
{
    coverShape(b, sdf, [&](int x, int y, V2 p, float cov) { c.blend(x, y, paint(p), cov); }, aa);
}

template <class Sdf>
void fillShape(Canvas& c, Box b, Sdf&& sdf, Rgba colour, float aa = 1.f)
{
    fillShape(c, b, sdf, [colour](V2) { return colour; }, aa);
}

// Adds light where sdf(p) < 0 (glows, sparks).
template <class Sdf, class PaintFn>
void addShape(Canvas& c, Box b, Sdf&& sdf, PaintFn&& paint, float aa = 1.f)
{
    coverShape(b, sdf, [&](int x, int y, V2 p, float cov) { c.addLight(x, y, paint(p), cov); }, aa);
}

// Coverage of a shape as a mask of the given size.
template <class Sdf>
Mask shapeMask(int w, int h, Sdf&& sdf, float aa = 1.f)
{
    Mask m(w, h);
    coverShape(Box{0, 0, w, h}, sdf, [&](int x, int y, V2, float cov) { m.at(x, y) = cov; }, aa);
    return m;
}

// Colour along the line from a to b (clamped at both ends).
struct LinearGradient {
    V2 a, b;
    Rgba from, to;
    Rgba operator()(V2 p) const
    {
        const V2 ab = b - a;
        return mix(from, to, clamp01((p - a).dot(ab) / ab.dot(ab)));
    }
};

// Colour by distance from a centre: `inner` at the centre, `outer` at radius r and beyond.
struct RadialGradient {
    V2 c;
    float r;
    Rgba inner, outer;
    Rgba operator()(V2 p) const { return mix(inner, outer, clamp01((p - c).length() / r)); }
};

// A soft round light: full strength at the centre, fading to nothing at radius r.
inline void glow(Canvas& c, V2 centre, float r, Rgba colour, float strength = 1.f)
{
    addShape(c, boxAround(c, centre, r), [&](V2 p) { return sdCircle(p, centre, r); },
             [&](V2 p) {
                 const float t = 1 - clamp01((p - centre).length() / r);
                 return colour.withAlpha(colour.a * strength * t * t);
             });
}

} // namespace gen
