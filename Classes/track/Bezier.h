#pragma once
// Quadratic Bezier segment evaluator and the path builder that turns a control-point list into
// equally spaced curve points.
//
// The evaluator state is static and describes the segment last given to init(); call init() first,
// then the other functions for that segment. Paths are built one segment at a time on one thread.
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"

class CurvePoint;

class Bezier {
public:
    // Spacing of curve points along every path, design units.
    static constexpr double kStepLength = 2.0;

    // Takes the segment p0 (start), p1 (control), p2 (end); computes the speed coefficients, the
    // arc length and the number of equal steps of length ~stepLength.
    static void init(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, double stepLength);
    // Speed |P'(t)| at parameter t.
    static double s(double t);
    // Arc length from parameter 0 to t.
    static double getLength(double t);
    // Parameter whose arc length is l, by Newton iteration from the guess t.
    static double InvertLength(double t, double l);
    // Position and direction (degrees, counter-clockwise) of sample i = 0..step; outside that range
    // the unset point (-1984, -1984) and angle 0.
    static void getAnchorPoint(int i, engine::Vec2& point, double& angle);
    // True only when the three points are exactly collinear (single precision determinant is 0).
    static bool isInALine(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c);

    // Appends the curve points of the path through controls[0..count-1] to out: count - 2 segments
    // joined at the midpoints of neighbouring control points, each sampled every ~2.0 units without
    // its end sample (the next segment's start). Fewer than three points build nothing.
    static void buildPath(const engine::Vec2* controls, int count, engine::Array<CurvePoint>* out);

    static engine::Vec2 p0, p1, p2;
    static double ax, ay, bx, by;
    static double A, B, C;
    static double curveLength;
    static int step;
};
