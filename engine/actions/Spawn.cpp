/*
 * Runs its parts side by side under the longest one's duration. All start in startWithTarget();
 * showTime() then steps those still marked in running_ and stops each as it finishes, while stop()
 * ends the rest.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* s = new Spawn;
    s->actions_ = keepNonNull(actions);
    float longest = 0;
    // Parts of 1 and 3 seconds give 3; no parts give 0.
    for (auto& a : s->actions_) longest = std::max(longest, a->getDuration());
    s->setDuration(longest);
    return autoreleased(s, true);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create(std::vector<FiniteTimeAction*>{first, second});
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    driven_ = 0;
    running_.assign(actions_.size(), false);
    const unsigned run = starts();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Marked before the call, so a stop() that comes while the part is starting reaches it
        // too.
        running_[i] = true;
        actions_[i]->startWithTarget(target);
        if (interrupted(run)) return;
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (running_[i]) {
            // Cleared first, so a nested stop() does not stop the same part twice.
            running_[i] = false;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) { showTime(double(t) * getDuration(), t >= 1); }

void Spawn::showTime(double seconds, bool end)
{
    const float dt = deltaFor(seconds, end, driven_);
    const unsigned run = starts();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        FiniteTimeAction* part = actions_[i].get();
        part->step(dt);
        // Checked before the part is touched again, since its step may have stopped or restarted
        // this action.
        if (interrupted(run)) return;
        if (part->isDone()) {
            running_[i] = false;
            part->stop();
        }
    }
}

} // namespace engine
