#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action `times` times in a row (0 ends at once); each pass starts from the state the last
// one left, so repeated moves-by add up.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    unsigned timesDone() const { return count_; }

protected:
    void showTime(double seconds, bool end) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned count_ = 0;
    bool started_ = false;
    double driven_ = 0;
};

} // namespace engine
