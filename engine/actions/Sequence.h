#pragma once
#include "engine/actions/ActionInterval.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// Runs its actions one after the other; null entries are skipped (so a trailing null is harmless).
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::size_t size() const { return actions_.size(); }

protected:
    void showTime(double seconds, bool end) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t index_ = 0;
    bool started_ = false;  // whether actions_[index_] has been started
    double driven_ = 0;     // seconds handed to the parts so far
};

} // namespace engine
