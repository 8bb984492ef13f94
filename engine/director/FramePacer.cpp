#include "engine/director/FramePacer.h"

#include <cmath>

namespace engine {

FramePacer::FramePacer(double interval, int maxSteps)
    : interval_(interval > 0 ? interval : 1.0 / 60.0), maxSteps_(maxSteps >= 1 ? maxSteps : 1)
{
}

int FramePacer::advance(double elapsed)
{
    if (elapsed > 0) accumulated_ += elapsed;
    // A hair of tolerance: a sleep that wakes a few microseconds early still counts as on time.
    const double slack = interval_ * 1e-3;
    int steps = int(std::floor((accumulated_ + slack) / interval_));
    if (steps > maxSteps_) {
        accumulated_ = 0;
        return maxSteps_;
    }
    accumulated_ -= steps * interval_;
    if (accumulated_ < 0) accumulated_ = 0;
    return steps;
}

double FramePacer::untilNextStep() const
{
    double left = interval_ - accumulated_;
    return left > 0 ? left : 0;
}

} // namespace engine
