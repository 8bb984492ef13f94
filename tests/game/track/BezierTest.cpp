// Segment evaluation and path building: the figures the chain motion relies on.
#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "game/support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

struct Sample {
    Vec2 point;
    double angle;
};

// Bezier keeps the current segment in static state. This sets it up with a step length of 2.0 and
// leaves it in place, so a test can read curveLength and step for the same segment afterwards.
std::vector<Sample> samplesOf(Vec2 p0, Vec2 p1, Vec2 p2)
{
    Bezier::init(p0, p1, p2, 2.0);
    std::vector<Sample> out;
    // The upper bound is inclusive: sample `step` is the segment's end, so a segment of 10 steps
    // returns 11 samples.
    for (int i = 0; i <= Bezier::step; ++i) {
        Sample s;
        Bezier::getAnchorPoint(i, s.point, s.angle);
        out.push_back(s);
    }
    return out;
}

// Keeps the autorelease pool from outliving a test.
class PathTest : public ::testing::Test {
protected:
    // The pool is drained before the fixture's members go. `path` holds its own reference, so the
    // array outlives the drain.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }
    engine::RefPtr<engine::Array<CurvePoint>> path{engine::Array<CurvePoint>::create()};
};

// Both coordinates are widened before subtracting, so the difference is not rounded to float.
double distance(Vec2 a, Vec2 b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

} // namespace

TEST(Bezier, StraightSegmentWithMiddleControlIsSampledEvenly)
{
    auto samples = samplesOf({0, 0}, {10, 0}, {20, 0});
    EXPECT_DOUBLE_EQ(Bezier::curveLength, 20.0);
    ASSERT_EQ(Bezier::step, 10);
    for (int i = 0; i < 10; ++i) {
        // A length of 20 at 2.0 per step gives 10 steps. With the control point in the middle x is
        // 20t, so sample i at t = i/10 lies at 2i.
        EXPECT_NEAR(samples[i].point.x, 2.0 * i, 1e-5) << "sample " << i;
        EXPECT_EQ(samples[i].point.y, 0.0f);
        EXPECT_EQ(samples[i].angle, 0.0);
    }
}

TEST(Bezier, CollinearSegmentWithOffCentreControlSamplesEqualParameterSteps)
{
    // Exactly straight segments take the straight-line length and keep the parameter steps i/step,
    // so their samples bunch up towards the end.
    auto samples = samplesOf({0, 0}, {15, 0}, {20, 0});
    EXPECT_DOUBLE_EQ(Bezier::curveLength, 20.0);
    ASSERT_EQ(Bezier::step, 10);
    // Here x(t) = 30t - 10t². At t = 0.1 that is 3 - 0.1 = 2.9, and at t = 0.9 it is 27 - 8.1 =
    // 18.9, so the gaps shrink from 2.9 to 1.3.
    const double expected[] = {0, 2.9, 5.6, 8.1, 10.4, 12.5, 14.4, 16.1, 17.6, 18.9};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(samples[i].point.x, expected[i], 1e-4) << "sample " << i;
}

TEST(Bezier, QuarterTurnHasClosedFormLengthAndEvenArcSteps)
{
    auto samples = samplesOf({0, 0}, {100, 0}, {100, 100});
    // The speed is 200·sqrt(t² + (1-t)²), which integrates to 100·(1 + asinh(1)/√2) = 162.32.
    // Divided by 2.0 that is 81.16 steps, rounded to 81.
    EXPECT_NEAR(Bezier::curveLength, 162.32, 0.005);
    ASSERT_EQ(Bezier::step, 81);
    // Along the curve the samples are curveLength / step apart ...
    for (int i = 1; i <= 81; ++i) {
        double t0, t1;
        // InvertLength takes the even parameter (i - 1)/81 and the arc length wanted there, and
        // returns the parameter at which the curve has that length. getLength then has to lead
        // back to the same arc length.
        t0 = Bezier::InvertLength(double(i - 1) / 81, Bezier::curveLength * (i - 1) / 81);
        t1 = Bezier::InvertLength(double(i) / 81, Bezier::curveLength * i / 81);
        EXPECT_NEAR(Bezier::getLength(t1) - Bezier::getLength(t0), Bezier::curveLength / 81, 1e-6);
    }
    // ... so the straight distances between neighbours hardly differ.
    double shortest = 1e9, longest = 0;
    for (int i = 1; i <= 81; ++i) {
        double d = distance(samples[i - 1].point, samples[i].point);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    EXPECT_LT(longest - shortest, 0.001);
    EXPECT_NEAR(longest, 162.32 / 81, 0.002);
    EXPECT_EQ(samples[0].angle, 0.0);
    for (int i = 1; i <= 81; ++i) EXPECT_GT(samples[i].angle, samples[i - 1].angle) << "sample " << i;
    // The curve ends heading straight up. The small allowance is needed because the angle is
    // divided by a slightly short pi and so may pass 90.
    EXPECT_LT(samples[81].angle, 90.0 + 1e-4);
    EXPECT_GT(samples[80].angle, 85.0);
}

TEST(Bezier, AnglesUseTheGamesValueOfPi)
{
    auto samples = samplesOf({0, 0}, {0, 10}, {0, 20});
    // atan2 gives pi/2 exactly; dividing by 3.1415926 instead of pi lands a little above 90.
    EXPECT_NEAR(samples[3].angle, 90.0 * M_PI / 3.1415926, 1e-9);
    // The expected angle is about 90.00000153, so this bound fails if the exact pi is used.
    EXPECT_GT(samples[3].angle, 90.0000015);
}

TEST(Bezier, StepCountRoundsHalfStepsDown)
{
    struct Case {
        float length;
        double stepLength;
        int step;
    };
    const Case cases[] = {
        {20.0f, 2.0, 10}, {21.0f, 2.0, 10},  // exactly n + 0.5 steps rounds down
        {21.5f, 2.0, 11}, {20.9f, 2.0, 10},
        {4.5f, 3.0, 1},   {4.6f, 3.0, 2},
        {0.99f, 2.0, 0},  {1.01f, 2.0, 1},   // under half a step: no step at all
    };
    for (const Case& c : cases) {
        // A control point at the middle makes the segment straight, so its length is exactly the
        // one in the table. For example, 4.5 / 3 = 1.5 steps gives 1, while 4.6 / 3 = 1.53 gives
        // 2.
        Bezier::init({0, 0}, {c.length / 2, 0}, {c.length, 0}, c.stepLength);
        EXPECT_EQ(Bezier::step, c.step) << "length " << c.length << " step length " << c.stepLength;
    }
}

TEST(Bezier, CoefficientsAreSummedInSinglePrecision)
{
    Vec2 p0(0.1f, 0.3f), p1(0.7f, 0.9f), p2(0.3f, 0.7f);
    // The brackets fix the order of the float additions. The result must match bit for bit, so
    // another grouping, or widening before the sum, could change the last digits.
    float fax = (p0.x - (p1.x + p1.x)) + p2.x;
    double wide = double(p0.x) - 2.0 * double(p1.x) + double(p2.x);
    ASSERT_NE(double(fax), wide) << "the case must tell the two apart";
    Bezier::init(p0, p1, p2, 2.0);
    EXPECT_EQ(Bezier::ax, double(fax));
    float fby = (p1.y + p1.y) - (p0.y + p0.y);
    EXPECT_EQ(Bezier::by, double(fby));
    // The derivative is 2·a·t + b, so the squared speed is a quadratic in t: A is its t²
    // coefficient and C its constant term.
    EXPECT_EQ(Bezier::A, 4 * (Bezier::ax * Bezier::ax + Bezier::ay * Bezier::ay));
    EXPECT_EQ(Bezier::C, Bezier::bx * Bezier::bx + Bezier::by * Bezier::by);
}

TEST(Bezier, SamplesOutsideTheSegmentAreUnset)
{
    Bezier::init({0, 0}, {100, 0}, {100, 100}, 2.0);
    for (int i : {-1, Bezier::step + 1, -100}) {
        // Both outputs start with values that are not the expected ones, so the checks show that
        // getAnchorPoint overwrites them even for an index out of range.
        Vec2 point(5, 5);
        double angle = 7;
        Bezier::getAnchorPoint(i, point, angle);
        EXPECT_EQ(point, Vec2(-1984, -1984)) << "sample " << i;
        EXPECT_EQ(angle, 0.0);
    }
    Vec2 end;
    double angle;
    // Index `step` is the last valid one and gives the segment's end, whereas step + 1 above is
    // already unset.
    Bezier::getAnchorPoint(Bezier::step, end, angle);
    EXPECT_NEAR(end.x, 100, 1e-3);
    EXPECT_NEAR(end.y, 100, 1e-3);
}

TEST(Bezier, OnlyExactlyCollinearPointsAreInALine)
{
    EXPECT_TRUE(Bezier::isInALine({0, 0}, {15, 0}, {20, 0}));
    // The order along the line does not matter: the third point lies on the far side of the origin
    // from the other two. Three coincident points, below, count as a line too.
    EXPECT_TRUE(Bezier::isInALine({3, 4}, {6, 8}, {-3, -4}));
    EXPECT_TRUE(Bezier::isInALine({1, 1}, {1, 1}, {1, 1}));
    EXPECT_FALSE(Bezier::isInALine({0, 0}, {15, 1}, {20, 0}));
    EXPECT_FALSE(Bezier::isInALine({0, 0}, {100, 0.001f}, {200, 0}));
}

TEST(Bezier, DoubledBackStraightSegmentStaysFinite)
{
    // The control point lies beyond the end, so the curve stops and turns back at t = 0.75.
    auto samples = samplesOf({0, 0}, {30, 0}, {20, 0});
    // x(t) = 60t - 40t² has the derivative 60 - 80t, which changes sign inside the segment. A
    // division by the speed near that point could yield infinity or NaN.
    for (const Sample& s : samples) {
        EXPECT_TRUE(std::isfinite(s.point.x));
        EXPECT_TRUE(std::isfinite(s.angle));
    }
}

TEST(CurvePoint, StartsUnset)
{
    CurvePoint* p = CurvePoint::create();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->position, Vec2(-1984, -1984));
    EXPECT_EQ(p->angle, 0.0f);
    engine::AutoreleasePool::instance().drain();
}

TEST_F(PathTest, SegmentsJoinAtMidpointsAndLeaveOutTheirEndSamples)
{
    const Vec2 c[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {-50, 300}};
    Bezier::buildPath(c, 5, path.get());
    // three segments; each contributes its own step count
    int expected = 0;
    // The expected counts are taken after buildPath, since each init replaces the static segment.
    // The last init also leaves in curveLength the value that the end-point check below reads.
    Bezier::init(c[0], c[1], {100, 50}, 2.0);
    expected += Bezier::step;
    Bezier::init({100, 50}, c[2], {50, 100}, 2.0);
    expected += Bezier::step;
    Bezier::init({50, 100}, c[3], {-25, 200}, 2.0);
    int last = Bezier::step;
    expected += last;
    // A segment adds samples 0 to step - 1. Its sample `step` would coincide with sample 0 of the
    // next segment and put two points on one spot.
    ASSERT_EQ(int(path->count()), expected);

    EXPECT_EQ((*path)[0]->position, c[0]);
    EXPECT_EQ((*path)[0]->angle, 0.0f);
    // the last point is one step short of the midpoint of the last two control points
    EXPECT_NEAR(distance(path->lastObject()->position, {-25, 200}), Bezier::curveLength / last, 1e-3);
    for (std::size_t i = 1; i < path->count(); ++i) {
        double d = distance((*path)[i - 1]->position, (*path)[i]->position);
        // Spacing is length / step with a whole number of steps, so it strays a little from 2.0.
        EXPECT_GT(d, 1.9) << "point " << i;
        EXPECT_LT(d, 2.1) << "point " << i;
        EXPECT_LT(std::fabs((*path)[i]->angle - (*path)[i - 1]->angle), 5.0) << "no kink at the joins, point " << i;
    }
}

TEST_F(PathTest, StraightEndStopsTwoUnitsBeforeTheLastMidpoint)
{
    // the last segment runs from (70, 30) over (100, 30) to (130, 30)
    const Vec2 c[] = {{0, 0}, {40, 30}, {100, 30}, {160, 30}};
    // The last segment is 60 long and gets 30 steps. Its final stored sample is number 29, at x =
    // 70 + 29·2 = 128.
    Bezier::buildPath(c, 4, path.get());
    ASSERT_FALSE(path->empty());
    EXPECT_NEAR(distance(path->lastObject()->position, {130, 30}), 2.0, 1e-4);
}

TEST_F(PathTest, ShortSegmentAddsNoPointsAndThePathGoesOn)
{
    // segment 1 runs from (40.3, 0.2) over (40.6, 0.4) to (40.9, 0.2): well under one unit
    const Vec2 c[] = {{0, 0}, {40, 0}, {40.6f, 0.4f}, {41.2f, 0}, {41.2f, 60}};
    Bezier::init({40.3f, 0.2f}, c[2], {40.9f, 0.2f}, 2.0);
    ASSERT_LT(Bezier::curveLength, 1.0);
    // A length under 1.0 is less than half a step of 2.0 and rounds to zero steps. This case must
    // not divide by the step count.
    ASSERT_EQ(Bezier::step, 0);

    Bezier::buildPath(c, 5, path.get());
    Bezier::init(c[0], c[1], {40.3f, 0.2f}, 2.0);
    int first = Bezier::step;
    Bezier::init({40.9f, 0.2f}, c[3], {41.2f, 30}, 2.0);
    int third = Bezier::step;
    EXPECT_EQ(int(path->count()), first + third);
    // no hole beyond one step plus the skipped piece
    EXPECT_EQ((*path)[first]->position, Vec2(40.9f, 0.2f));
    for (std::size_t i = 1; i < path->count(); ++i)
        EXPECT_LT(distance((*path)[i - 1]->position, (*path)[i]->position), 2.1 + 0.7) << "gap at point " << i;
}

TEST_F(PathTest, TooFewControlPointsBuildNothingAndSaySo)
{
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::setLogQuiet(true);
    const Vec2 c[] = {{0, 0}, {10, 0}};
    Bezier::buildPath(c, 2, path.get());
    // With a null array the count of 5 must not be trusted: the call has to return before reading
    // a point.
    Bezier::buildPath(nullptr, 5, path.get());
    // The sink refers to the local `lines`, so it is removed before that vector goes out of scope.
    engine::setLogSink({});
    engine::setLogQuiet(false);
    EXPECT_TRUE(path->empty());
    EXPECT_EQ(lines.size(), 2u);
}

// buildPath does not clear its target. A caller that reuses an array has to empty it first, or the
// old points stay in front of the new ones.
TEST_F(PathTest, BuildingAppendsToWhatThePathHolds)
{
    const Vec2 c[] = {{0, 0}, {10, 0}, {20, 10}};
    Bezier::buildPath(c, 3, path.get());
    std::size_t once = path->count();
    // Without this check an empty path would pass, because 0 equals 2 · 0.
    ASSERT_GT(once, 0u);
    Bezier::buildPath(c, 3, path.get());
    EXPECT_EQ(path->count(), 2 * once);
    EXPECT_EQ((*path)[once]->position, Vec2(0, 0));
}
