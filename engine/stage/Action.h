#pragma once
// Base of every timed action. The action manager advances running actions once per frame.
//
// step(dt) returns the part of dt the action did not need because it finished during this step;
// composite actions hand that leftover to their next part, so a sequence ends in the same state
// whatever the frame slicing.
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called once when the action ends or is removed; the target is no longer driven afterwards.
    virtual void stop() { target_ = nullptr; }
    // A flag, not a question put to each kind of action: the manager and every composite ask it of
    // every running part, every frame.
    bool isDone() const { return done_; }
    // Advances by dt seconds; returns the unused remainder (0 while still running).
    virtual float step(float dt) = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
    bool done_ = false;  // set by the kinds of action that end
};

} // namespace engine
