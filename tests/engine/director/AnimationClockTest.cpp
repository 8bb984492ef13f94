#include "engine/director/AnimationClock.h"
#include "engine/director/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using engine::AnimationClock;
using engine::FramePacer;

namespace {

constexpr double kInterval = 1.0 / 60.0;

// Steps the pacer gives for each of `callbacks` display refreshes at `hz`, each read `jitter`
// seconds early or late at random.
std::vector<int> stepsPerCallback(double hz, double jitter, int callbacks, bool withClock)
{
    srand48(11);
    AnimationClock clock;
    FramePacer pacer(kInterval, 4);
    std::vector<int> steps;
    double last = 0;
    for (int i = 0; i < callbacks; ++i) {
        const double real = 100.0 + i / hz + (drand48() * 2 - 1) * jitter;
        const double now = withClock ? clock.tick(real, kInterval) : real;
        if (i > 0) steps.push_back(pacer.advance(now - last));
        last = now;
    }
    return steps;
}

int count(const std::vector<int>& steps, int n)
{
    int c = 0;
    for (int s : steps) c += s == n;
    return c;
}

} // namespace

TEST(AnimationClock, JitteryRefreshesAtTheIntervalStepOncePerCallback)
{
    const std::vector<int> steps = stepsPerCallback(60.0, 0.0012, 600, true);
    EXPECT_EQ(count(steps, 1), int(steps.size()));
    // What it guards against: the same callbacks measured raw skip and double steps.
    const std::vector<int> raw = stepsPerCallback(60.0, 0.0012, 600, false);
    EXPECT_GT(count(raw, 0) + count(raw, 2), 30);
}

TEST(AnimationClock, OtherRefreshRatesKeepRealTime)
{
    struct Case {
        double hz;
        double stepsPerSecond; // what ten seconds of callbacks must give, per second
    };
    for (const Case& c : std::vector<Case>{{50, 60}, {75, 60}, {120, 60}, {144, 60}, {30, 60}, {59.94, 59.94}}) {
        SCOPED_TRACE(c.hz);
        const std::vector<int> steps = stepsPerCallback(c.hz, 0.0005, int(c.hz * 10), true);
        int total = 0;
        for (int s : steps) total += s;
        EXPECT_NEAR(total, c.stepsPerSecond * 10, 2);
    }
}

TEST(AnimationClock, StallsAndBackwardReadsPassAsMeasured)
{
    AnimationClock clock;
    EXPECT_DOUBLE_EQ(clock.tick(5.0, kInterval), 5.0);
    EXPECT_DOUBLE_EQ(clock.tick(5.0 + 2 * kInterval + 0.0005, kInterval), 5.0 + 2 * kInterval);
    EXPECT_NEAR(clock.tick(7.0, kInterval), 7.0 - 0.0005, 1e-9); // a stall of almost two seconds
    EXPECT_NEAR(clock.tick(6.5, kInterval), 7.0 - 0.0005, 1e-9); // never backwards
    EXPECT_NEAR(clock.tick(6.5 + kInterval, kInterval), 7.0 - 0.0005 + kInterval, 1e-9);
}
