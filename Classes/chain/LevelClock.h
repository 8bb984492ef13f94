#pragma once
// The level's ticks. They are interval timers of the level object, so that pausing the level pauses
// every one of them and they run in the order they were first started; the parts of play that drive
// them start, stop and test them here by name.
#include "engine/stage/Scheduler.h"

enum class LevelTick {
    // chain motion
    MoveFast,
    MoveNormal,
    DoAttract,  // one-shot: starts the attraction tick
    Attract,
    PushCollision,
    RestoreSpeed,
    RollOut,
    // fired balls
    FlyingBalls,
    // function balls
    DyeFlight,
    Dye,
    Lightning,
};

class LevelClock {
public:
    // interval and delay in seconds; repeat: further runs after the first.
    virtual void schedule(LevelTick tick, float interval, unsigned repeat = engine::kRepeatForever, float delay = 0) = 0;
    virtual void unschedule(LevelTick tick) = 0;
    virtual bool isScheduled(LevelTick tick) const = 0;

protected:
    ~LevelClock() = default;
};
