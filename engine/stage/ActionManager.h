#pragma once
// Runs the actions of every node, per target in the order actions were added. Each running action
// holds a reference to itself, not to its node: a node freed while it has actions (say, one built but
// never put on stage) removes them in its destructor. While a node's actions step, the node is kept
// alive to the end of the pass, so removal from inside an action's callback is safe.
#include "engine/stage/Action.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    // keepAlive: the target as the reference-counted object it is, held while its actions step.
    void addAction(Action* action, Node* target, Ref* keepAlive, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry;
    Entry* entryFor(Node* target) const;
    void finish(Entry& entry, std::size_t index);
    void sweep();
    void prefetchAhead(std::size_t e) const;

    std::unordered_map<Node*, Entry*> entries_;
    std::vector<std::unique_ptr<Entry>> order_;
    // The targets of the pass under way, kept between frames so a frame allocates nothing.
    std::vector<Ref*> stepped_;
    // Actions that ended during a pass, let go of when the outermost pass is over: one may be
    // ending from a call-back inside its own step. Kept between frames like stepped_.
    std::vector<Action*> ended_;
    unsigned passes_ = 0;  // passes under way (a call-back may start one)
    bool updating_ = false;
    bool holes_ = false;  // a slot was emptied since the last sweep
    std::size_t gone_ = 0;  // dropped entries still in order_
};

} // namespace engine
