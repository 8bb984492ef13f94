#include "engine/director/FramePacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;

// However often the display refreshes, one second of real time is 60 steps of 1/60 s.
TEST(FramePacer, SixtyStepsPerSecondAtAnyRefreshRate)
{
    for (double hz : {30.0, 50.0, 59.94, 60.0, 75.0, 120.0, 144.0, 240.0}) {
        FramePacer pacer(1.0 / 60.0, 4);
        int steps = 0, frames = int(hz * 10 + 0.5);
        for (int i = 0; i < frames; ++i) steps += pacer.advance(1.0 / hz);
        EXPECT_NEAR(steps, 60.0 * frames / hz, 1.0) << hz << " Hz";
    }
}

TEST(FramePacer, SteadyPaceAtTheIntervalIsOneStepPerCallEvenWithEarlyWakeUps)
{
    FramePacer pacer(1.0 / 60.0, 4);
    // Sleeps that end a few microseconds early or late must not skip or double a step.
    for (int i = 0; i < 600; ++i) EXPECT_EQ(pacer.advance(1.0 / 60.0 + (i % 2 ? 5e-6 : -5e-6)), 1) << i;
}

TEST(FramePacer, StallRunsAtMostMaxStepsAndDropsTheBacklog)
{
    FramePacer pacer(1.0 / 60.0, 4);
    EXPECT_EQ(pacer.advance(2.0), 4);
    // The two seconds are forgotten: the next ordinary frame is one step, not another burst.
    EXPECT_EQ(pacer.advance(1.0 / 60.0), 1);
    EXPECT_EQ(pacer.advance(3.0 / 60.0), 3);
}

TEST(FramePacer, ShortFramesWaitForTheRemainder)
{
    FramePacer pacer(0.02, 4);
    EXPECT_EQ(pacer.advance(0.005), 0);
    EXPECT_NEAR(pacer.untilNextStep(), 0.015, 1e-9);
    EXPECT_EQ(pacer.advance(-1.0), 0);  // a clock that went backwards adds nothing
    EXPECT_EQ(pacer.advance(0.015), 1);
    pacer.advance(0.01);
    pacer.reset();
    EXPECT_NEAR(pacer.untilNextStep(), 0.02, 1e-9);
}
