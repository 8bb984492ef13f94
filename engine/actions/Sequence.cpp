/*
 * Plays its parts in turn under one duration, the sum of theirs. startWithTarget() only resets the
 * position; the parts advance in showTime(), which update() feeds with the time in seconds.
 */
#include "engine/actions/Sequence.h"

namespace engine {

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
    // index_ equals the size once the last part is done, so it is checked before use.
    if (started_ && index_ < actions_.size()) actions_[index_]->stop();
    started_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) { showTime(double(t) * getDuration(), t >= 1); }

void Sequence::showTime(double seconds, bool end)
{
    const unsigned run = starts();
    // One call can pass through several parts: index_ moves on as long as stepPart() returns true.
    float left = deltaFor(seconds, end, driven_);
    while (index_ < actions_.size() && stepPart(*actions_[index_], started_, left, run)) ++index_;
}

} // namespace engine
