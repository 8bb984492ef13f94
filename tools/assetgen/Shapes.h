#pragma once
// Signed distances (pixels; negative inside) of the shapes the pictures are built from.
#include "Paint.h"

#include <vector>

namespace gen {

inline float sdCircle(V2 p, V2 c, float r) { return (p - c).length() - r; }

// Axis-aligned box centred at c with half size h and corner radius r.
inline float sdRoundBox(V2 p, V2 c, V2 h, float r)
{
    const V2 q(std::fabs(p.x - c.x) - h.x + r, std::fabs(p.y - c.y) - h.y + r);
    const V2 m(std::max(q.x, 0.f), std::max(q.y, 0.f));
    return m.length() + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Distance to the segment ab, and the position along it (0 at a, 1 at b) through `t`.
inline float distSegment(V2 p, V2 a, V2 b, float* t = nullptr)
{
    const V2 ab = b - a, ap = p - a;
    const float len2 = ab.dot(ab);
    const float h = len2 > 0 ? clamp01(ap.dot(ab) / len2) : 0.f;
    if (t) *t = h;
    return (ap - ab * h).length();
}

inline float sdCapsule(V2 p, V2 a, V2 b, float r) { return distSegment(p, a, b) - r; }
inline float sdRing(V2 p, V2 c, float r, float halfWidth) { return std::fabs((p - c).length() - r) - halfWidth; }

// Closed polygon (any winding, may be concave).
float sdPolygon(V2 p, const std::vector<V2>& poly);

// Regular star with n points, outer radius r1, inner radius r2, first point at angle a0.
std::vector<V2> starPoints(V2 c, int n, float r1, float r2, float a0);
// Regular polygon with n corners.
std::vector<V2> regularPolygon(V2 c, int n, float r, float a0);
// Heart of about 2 * size across, centred at c, point downwards on screen.
float sdHeart(V2 p, V2 c, float size);
// Polyline stroke distance (open).
float distPolyline(V2 p, const std::vector<V2>& pts);

// Smooth union of two distances (k = blend width in pixels).
inline float smoothUnion(float a, float b, float k)
{
    const float h = clamp01(0.5f + 0.5f * (b - a) / k);
    return lerp(b, a, h) - k * h * (1 - h);
}

} // namespace gen
