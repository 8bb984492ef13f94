#include "engine/director/AnimationClock.h"

#include <cmath>

namespace engine {

namespace {
constexpr double kMostIntervals = 4; // beyond this a gap is a stall, not a late refresh
} // namespace

double AnimationClock::tick(double now, double interval)
{
    if (!started_) {
        started_ = true;
        lastReal_ = clock_ = now;
        return clock_;
    }
    double elapsed = now - lastReal_;
    lastReal_ = now;
    if (interval > 0) {
        const double whole = std::round(elapsed / interval);
        if (whole >= 1 && whole <= kMostIntervals && std::fabs(elapsed - whole * interval) <= tolerance_ * interval)
            elapsed = whole * interval;
    }
    if (elapsed > 0) clock_ += elapsed;
    return clock_;
}

} // namespace engine
