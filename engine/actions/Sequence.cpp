// Sequence, spawn and the repeats. Each composite drives its parts with step(dt), so every part hands
// the time it did not use to the next one; at progress 1 the parts still running are given more time
// than they need, which ends all of them (and fires every call-back still ahead) in that step.
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cfloat>

namespace engine {

namespace {
// Time handed to the remaining parts at progress 1: more than any part can need.
constexpr float kToTheEnd = FLT_MAX;
// Inner actions shorter than this run once per frame under RepeatForever, so a zero-length one
// cannot spin forever inside one step.
constexpr float kShortestLoop = 1e-6f;

std::vector<RefPtr<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* a : actions)
        if (a) kept.emplace_back(a);
    return kept;
}

// Seconds to hand on to reach `seconds` after the start, given what was handed on so far.
float deltaFor(double seconds, bool end, double& driven)
{
    if (end) return kToTheEnd;
    const double delta = std::max(0.0, seconds - driven);
    driven = std::max(driven, seconds);
    return float(delta);
}
} // namespace

bool ActionInterval::stepPart(FiniteTimeAction& part, bool& started, float& left, unsigned run)
{
    if (!started) {
        started = true;
        part.startWithTarget(target_);
    }
    left = part.step(left);
    if (interrupted(run) || !part.isDone()) return false;
    started = false;
    part.stop();
    return true;
}

// --- sequence ---------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* s = new Sequence;
    s->actions_ = keepNonNull(actions);
    float total = 0;
    for (auto& a : s->actions_) total += a->getDuration();
    s->setDuration(total);
    return autoreleased(s, true);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create(std::vector<FiniteTimeAction*>{first, second});
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    index_ = 0;
    started_ = false;
    driven_ = 0;
}

void Sequence::stop()
{
    if (started_ && index_ < actions_.size()) actions_[index_]->stop();
    started_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) { showTime(double(t) * getDuration(), t >= 1); }

void Sequence::showTime(double seconds, bool end)
{
    const unsigned run = starts();
    float left = deltaFor(seconds, end, driven_);
    while (index_ < actions_.size() && stepPart(*actions_[index_], started_, left, run)) ++index_;
}

// --- spawn ------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* s = new Spawn;
    s->actions_ = keepNonNull(actions);
    float longest = 0;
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
        running_[i] = true;
        actions_[i]->startWithTarget(target);
        if (interrupted(run)) return;
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (running_[i]) {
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
        if (interrupted(run)) return;
        if (part->isDone()) {
            running_[i] = false;
            part->stop();
        }
    }
}

// --- repeat -----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        log("Repeat: no action to repeat");
        return nullptr;
    }
    auto* r = new Repeat;
    r->inner_ = action;
    r->times_ = times;
    r->setDuration(action->getDuration() * float(times));
    return autoreleased(r, true);
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    count_ = 0;
    started_ = false;
    driven_ = 0;
}

void Repeat::stop()
{
    if (started_) inner_->stop();
    started_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) { showTime(double(t) * getDuration(), t >= 1); }

void Repeat::showTime(double seconds, bool end)
{
    const unsigned run = starts();
    float left = deltaFor(seconds, end, driven_);
    while (count_ < times_ && stepPart(*inner_, started_, left, run)) ++count_;
}

// --- repeat forever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action) {
        log("RepeatForever: no action to repeat");
        return nullptr;
    }
    auto* r = new RepeatForever;
    r->inner_ = action;
    return autoreleased(r, true);
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    count_ = 0;
    ++starts_;
    inner_->startWithTarget(target);
}

void RepeatForever::stop()
{
    if (target_) inner_->stop();
    Action::stop();
}

float RepeatForever::step(float dt)
{
    if (!target_) return dt;
    const unsigned run = starts_;
    float left = dt;
    for (;;) {
        left = inner_->step(left);
        if (!target_ || starts_ != run) return 0;
        if (!inner_->isDone()) return 0;
        ++count_;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() < kShortestLoop) return 0;
    }
}

} // namespace engine
