#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cfloat>

namespace engine {

namespace {
// Frame times are sums of float 1/60 steps: an action this close to its end counts as ended, so it
// ends on the same frame whatever rounding the sum picked up.
constexpr double kEndSlack = 1e-6;
} // namespace

void ActionInterval::setDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0; }

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
    ++starts_;
}

float ActionInterval::step(float dt)
{
    if (done_ || !target_) return dt;
    const double remaining = double(duration_) - elapsed_;
    if (double(dt) + kEndSlack >= remaining) {
        elapsed_ = duration_;
        done_ = true;
        showTime(elapsed_, true);
        return float(std::max(0.0, double(dt) - remaining));
    }
    elapsed_ += dt;
    showTime(elapsed_, false);
    return 0;
}

void ActionInterval::showTime(double seconds, bool end) { update(end ? 1.0f : float(seconds / double(duration_))); }

std::vector<RefPtr<FiniteTimeAction>> ActionInterval::keepNonNull(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* a : actions)
        if (a) kept.emplace_back(a);
    return kept;
}

} // namespace engine
