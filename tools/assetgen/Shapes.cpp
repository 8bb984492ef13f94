/*
 * Computes distances to polygons, hearts and open lines, and makes corner lists for sdPolygon(),
 * which joins the last corner to the first itself, so the lists do not repeat their first corner.
 */
#include "Shapes.h"

namespace gen {

float sdPolygon(V2 p, const std::vector<V2>& v)
{
    float d = (p - v[0]).dot(p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const V2 b = w - e * clamp01(w.dot(e) / e.dot(e));
        d = std::min(d, b.dot(b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // An edge that crosses the horizontal line through p on one particular side flips the
        // sign, so an odd number of crossings means inside. Pairing >= with < keeps a corner level
        // with p from being counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<V2> starPoints(V2 c, int n, float r1, float r2, float a0)
{
    std::vector<V2> pts;
    for (int i = 0; i < 2 * n; ++i) pts.push_back(c + polar(i % 2 ? r2 : r1, a0 + float(i) * kPi / float(n)));
    return pts;
}

std::vector<V2> regularPolygon(V2 c, int n, float r, float a0)
{
    std::vector<V2> pts;
    for (int i = 0; i < n; ++i) pts.push_back(c + polar(r, a0 + float(i) * 2 * kPi / float(n)));
    return pts;
}

float sdHeart(V2 p, V2 c, float size)
{
    // Two discs and a rotated square, merged; y grows downwards.
    const V2 q = (p - c) / size;
    const float lobes = std::min(sdCircle(q, V2(-0.5f, -0.35f), 0.55f), sdCircle(q, V2(0.5f, -0.35f), 0.55f));
    const V2 r = V2(q.x, q.y - 0.1f).rotated(kPi / 4);
    const float body = sdRoundBox(r, V2(0, 0), V2(0.62f, 0.62f), 0.08f);
    // q was measured in units of size, so the result is scaled back to pixels.
    return std::min(lobes, body) * size;
}

float distPolyline(V2 p, const std::vector<V2>& pts)
{
    // With fewer than two points this value is returned, so the line counts as far away.
    float d = 1e9f;
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, distSegment(p, pts[i - 1], pts[i]));
    return d;
}

} // namespace gen
