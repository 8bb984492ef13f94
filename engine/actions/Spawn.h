#pragma once
#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs its actions side by side; it lasts as long as the longest. Null entries are skipped.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    void showTime(double seconds, bool end) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> running_;
    double driven_ = 0;
};

} // namespace engine
