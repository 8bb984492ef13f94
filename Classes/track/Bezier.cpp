/*
 * Turns a list of control points into evenly spaced samples along a smooth curve. buildPath feeds
 * overlapping triples of controls to init, which stores one quadratic segment with its speed
 * coefficients, length and step count in static members. getAnchorPoint then works from that
 * state: it converts a sample index to an arc length, asks InvertLength for the matching
 * parameter, and evaluates position and direction there.
 */
#include "Classes/track/Bezier.h"

#include "Classes/base/GamePi.h"
#include "Classes/track/CurvePoint.h"
#include "engine/base/Log.h"

#include <cmath>

using engine::Vec2;

Vec2 Bezier::p0, Bezier::p1, Bezier::p2;
double Bezier::ax = 0, Bezier::ay = 0, Bezier::bx = 0, Bezier::by = 0;
double Bezier::A = 0, Bezier::B = 0, Bezier::C = 0;
double Bezier::curveLength = 0;
int Bezier::step = 0;

namespace {
// Newton converges in a handful of steps on a real segment; the cap only guards degenerate input.
constexpr int kMaxNewtonSteps = 64;
} // namespace

void Bezier::init(Vec2 start, Vec2 control, Vec2 end, double stepLength)
{
    p0 = start;
    p1 = control;
    p2 = end;
    // The point sums are single precision on purpose: the sampled paths depend on it.
    float fax = (p0.x - (p1.x + p1.x)) + p2.x;
    float fay = (p0.y - (p1.y + p1.y)) + p2.y;
    float fbx = (p1.x + p1.x) - (p0.x + p0.x);
    float fby = (p1.y + p1.y) - (p0.y + p0.y);
    ax = fax;
    ay = fay;
    bx = fbx;
    by = fby;
    // The derivative is P'(t) = 2at + b with a = (ax, ay) and b = (bx, by), so its squared length
    // is A*t*t + B*t + C. Points (0,0), (1,0), (2,2) give a = (0,2) and b = (2,0), hence A = 16, B
    // = 0, C = 4.
    A = 4 * (ax * ax + ay * ay);
    B = 4 * (ax * bx + ay * by);
    C = bx * bx + by * by;
    // getLength reads the points and A, B and C, so this must follow their assignment.
    curveLength = getLength(1.0);

    // Round to the nearest whole number of steps; exactly half a step rounds down.
    int n = static_cast<int>(std::floor(curveLength / stepLength));
    // With stepLength 2, a length of 7 gives n = 3 and a remainder of 1, so 3 steps; a length of
    // 7.5 leaves 1.5 and gives 4.
    step = (curveLength - n * stepLength > stepLength * 0.5) ? n + 1 : n;
}

double Bezier::s(double t) { return std::sqrt(A * t * t + B * t + C); }

double Bezier::getLength(double t)
{
    if (t == 0) return 0;
    // A control at the exact midpoint makes A zero, and the closed form below divides by a power
    // of A, so straight segments use the chord length scaled by t.
    if (isInALine(p0, p1, p2)) {
        float dx = p2.x - p0.x;
        float dy = p2.y - p0.y;
        float squared = dx * dx + dy * dy;
        return std::sqrt(static_cast<double>(squared)) * t;
    }
    double S = std::sqrt(C + t * (B + A * t));
    double sqrtA = std::sqrt(A);
    double sqrtC = std::sqrt(C);
    double numerator = 2 * sqrtA * (2 * A * t * S + B * (S - sqrtC)) +
                       (B * B - 4 * A * C) * (std::log(B + 2 * sqrtA * sqrtC) - std::log(2 * A * t + B + 2 * sqrtA * S));
    return numerator / (8 * std::pow(A, 1.5));
}

double Bezier::InvertLength(double t, double l)
{
    for (int n = 0; n < kMaxNewtonSteps; ++n) {
        double residual = getLength(t) - l;
        double speed = s(t);
        // A standing point of a doubled-back straight segment: the guess is all there is.
        if (speed == 0) return t;
        // Speed is the derivative of arc length, which makes this the Newton update.
        double next = t - residual / speed;
        if (std::fabs(t - next) < 1e-5) return next;
        t = next;
    }
    return t;
}

void Bezier::getAnchorPoint(int i, Vec2& point, double& angle)
{
    if (i < 0 || i > step) {
        point = Vec2(-1984.0f, -1984.0f);
        angle = 0;
        return;
    }
    double t0 = static_cast<double>(i) / step;
    double l = t0 * curveLength;
    double t = InvertLength(t0, l);
    double u = 1 - t;
    point.x = static_cast<float>(u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x);
    point.y = static_cast<float>(u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y);

    // Direction of the de Casteljau tangent q0 -> q1.
    float q0x = static_cast<float>(u * p0.x + t * p1.x);
    float q0y = static_cast<float>(u * p0.y + t * p1.y);
    float q1x = static_cast<float>(u * p1.x + t * p2.x);
    float q1y = static_cast<float>(u * p1.y + t * p2.y);
    float dx = q1x - q0x;
    float dy = q1y - q0y;
    angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180 / kGamePi;
}

bool Bezier::isInALine(Vec2 a, Vec2 b, Vec2 c)
{
    float det = a.x * b.y + b.x * c.y + c.x * a.y - a.y * b.x - b.y * c.x - c.y * a.x;
    return det == 0.0f;
}

void Bezier::buildPath(const Vec2* controls, int count, engine::Array<CurvePoint>* out)
{
    if (!out) return;
    if (!controls || count < 3) {
        engine::log("Bezier::buildPath: a path needs at least 3 control points, got %d", controls ? count : 0);
        return;
    }
    for (int k = 0; k + 2 < count; ++k) {
        const Vec2& a = controls[k];
        const Vec2& b = controls[k + 1];
        const Vec2& c = controls[k + 2];
        // Only the first segment starts on a control point. Controls (0,0), (10,0), (10,10),
        // (20,10) give (0,0) to (10,5), then (10,5) to (15,10), so the path ends short of (20,10).
        // Each joint lies on the line between two controls, which keeps the direction continuous.
        Vec2 start = k == 0 ? a : Vec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        Vec2 end((b.x + c.x) * 0.5f, (b.y + c.y) * 0.5f);
        init(start, b, end, kStepLength);
        // The end sample is the next segment's start, so it is left out.
        for (int i = 0; i < step; ++i) {
            Vec2 point(0, 0);
            double angle = 0;
            getAnchorPoint(i, point, angle);
            CurvePoint* curvePoint = CurvePoint::create();
            curvePoint->position = point;
            curvePoint->angle = static_cast<float>(angle);
            out->addObject(curvePoint);
        }
    }
}
