/*
 * Supplies the arithmetic for placing and colouring things on a plane, all of it on small values
 * that own nothing and are copied freely. Rectangles are stored as origin plus size and their
 * edges are computed on demand. Transforms map points, chain with then(), undo with inverse(), and
 * turn a Size into the Rect that encloses its transformed area. Comparisons are exact, float
 * members included, so values reached by different calculations may differ in the last bit and
 * compare unequal.
 */
#pragma once
// Plain value types: points, sizes, rectangles, colours, 2D affine transforms.
// Units are design units (1280 x 720 design area, origin bottom-left, y up) unless a comment says else.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: zero gives infinities or NaN, so callers rule it out first.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    // Enough for comparing distances without the square root, as long as the other side is squared
    // too: within 5 units means at most 25.
    float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
};
using Point = Vec2;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// The methods expect width and height of zero or more. With a negative width maxX() lies left of
// minX(), and containsPoint() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }
    // Edges count as inside.
    bool containsPoint(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    // True unless one rectangle lies wholly beyond the other on some axis. Touching edges count:
    // (0,0,10,10) and (10,0,5,5) intersect, and their intersection is (10,0,0,5), which has no
    // area.
    bool intersects(const Rect& o) const { return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY()); }
    Rect intersection(const Rect& o) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

inline Rect Rect::intersection(const Rect& o) const
{
    float x0 = std::fmax(minX(), o.minX()), y0 = std::fmax(minY(), o.minY());
    float x1 = std::fmin(maxX(), o.maxX()), y1 = std::fmin(maxY(), o.maxY());
    // Without this, rectangles that are apart would give a negative size. (0,0,10,10) and
    // (20,0,5,5) give x0 = 20 and x1 = 10, so the result is (20,0,0,0). A zero size can also come
    // from touching corners; intersects() tells the two cases apart.
    if (x1 < x0 || y1 < y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Colour with components 0..1 (particle systems).
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// Source/destination blend factors, as the GL constants they mirror.
struct BlendFunc {
    enum : uint32_t { ZERO = 0, ONE = 1, SRC_COLOR = 0x0300, ONE_MINUS_SRC_COLOR = 0x0301, SRC_ALPHA = 0x0302,
                      ONE_MINUS_SRC_ALPHA = 0x0303, DST_ALPHA = 0x0304, ONE_MINUS_DST_ALPHA = 0x0305,
                      DST_COLOR = 0x0306, ONE_MINUS_DST_COLOR = 0x0307 };
    // The defaults are the same pair as alpha().
    uint32_t src = SRC_ALPHA;
    uint32_t dst = ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(BlendFunc o) const { return !(*this == o); }
    static constexpr BlendFunc alpha() { return {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}; }
    // For colours already multiplied by their alpha: a source factor of SRC_ALPHA would apply the
    // alpha a second time and darken translucent edges.
    static constexpr BlendFunc premultiplied() { return {ONE, ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {SRC_ALPHA, ONE}; }
    // Looks at the destination factor alone, so {ONE, ONE} counts as additive as well as the pair
    // from additive().
    bool isAdditive() const { return dst == ONE; }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr AffineTransform identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied first, then `outer`.
    AffineTransform then(const AffineTransform& o) const
    {
        // Order matters. Scaling by 2 and then moving by 10 in x gives a = 2, tx = 10, so x = 3
        // goes to 16; moving first and scaling second gives tx = 20, and x = 3 goes to 26.
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    AffineTransform inverse() const
    {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse.
        // Identity is returned to avoid dividing by zero, so a caller that must notice this checks
        // the determinant itself.
        if (det == 0) return identity();
        float k = 1.0f / det;
        // The translation is undone through the inverted matrix, not just negated: a = d = 2, tx =
        // 10 has det = 4 and gives a = d = 0.5, tx = -5, which takes 16 back to 3.
        return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
    }
    // Axis-aligned box around the four transformed corners of a w x h area at the origin.
    Rect bounds(Size size) const
    {
        // All four corners are needed because rotation can make any of them the extreme one. A
        // quarter turn (a = 0, b = 1, c = -1, d = 0) of a 4 x 2 area yields x from -2 to 0 and y
        // from 0 to 4, so the box is (-2,0,2,4).
        const Vec2 p[4] = {apply(Vec2(0, 0)), apply(Vec2(size.width, 0)), apply(Vec2(size.width, size.height)),
                           apply(Vec2(0, size.height))};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = q.x < x0 ? q.x : x0;
            x1 = q.x > x1 ? q.x : x1;
            y0 = q.y < y0 ? q.y : y0;
            y1 = q.y > y1 ? q.y : y1;
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

// Multiply degrees by this before calling the standard trigonometric functions, which take
// radians: 90 becomes about 1.5708.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

} // namespace engine
