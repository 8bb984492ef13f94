#include "engine/actions/CallFunc.h"

namespace engine {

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

} // namespace engine
