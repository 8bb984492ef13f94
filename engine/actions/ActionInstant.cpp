#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt)
{
    if (done_ || !target_) return dt;
    // Done before the work: a call-back may stop or restart this very action.
    done_ = true;
    execute();
    return dt;
}

CallFunc* CallFunc::create(std::function<void()> fn)
{
    auto* a = new CallFunc;
    a->fn_ = std::move(fn);
    return autoreleased(a, true);
}

void CallFunc::execute()
{
    if (!fn_) return;
    auto fn = fn_;  // the call-back may release the last reference to this action
    fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn)
{
    auto* a = new CallFuncN;
    a->fn_ = std::move(fn);
    return autoreleased(a, true);
}

void CallFuncN::execute()
{
    if (!fn_) return;
    auto fn = fn_;
    fn(target_);
}

Show* Show::create() { return autoreleased(new Show, true); }

void Show::execute() { target_->setVisible(true); }

Hide* Hide::create() { return autoreleased(new Hide, true); }

void Hide::execute() { target_->setVisible(false); }

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* a = new RemoveSelf;
    a->cleanup_ = cleanup;
    return autoreleased(a, true);
}

void RemoveSelf::execute() { target_->removeFromParentAndCleanup(cleanup_); }

} // namespace engine
