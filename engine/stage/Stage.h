#pragma once
// What a node reaches from wherever it is built or run: the frame's scheduler and action manager,
// the touch and key dispatchers, and the design size. The director runs them frame by frame and
// sets the size; nodes see only this, so they sit below the director. One per process, never
// destroyed: nodes released during process exit still reach it.
#include "engine/base/Geometry.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/stage/ActionManager.h"
#include "engine/stage/Scheduler.h"

namespace engine {

class Stage {
public:
    static Stage* get();

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    TouchDispatcher* getTouchDispatcher() { return &touch_; }
    KeypadDispatcher* getKeypadDispatcher() { return &keypad_; }
    // The design size (1280 x 720 until the director is told another).
    Size getWinSize() const { return winSize_; }
    void setWinSize(const Size& size) { winSize_ = size; }

private:
    Stage() = default;

    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touch_;
    KeypadDispatcher keypad_;
    Size winSize_{1280, 720};
};

} // namespace engine
