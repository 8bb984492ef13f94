#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn)
{
    auto* a = new CallFuncN;
    a->fn_ = std::move(fn);
    return autoreleased(a, true);
}

void CallFuncN::execute()
{
    if (!fn_) return;
    auto fn = fn_;  // the call-back may release the last reference to this action
    fn(target_);
}

} // namespace engine
