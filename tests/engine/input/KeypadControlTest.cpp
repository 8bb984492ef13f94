// Keyboard and gamepad controls through the keypad dispatcher: the newest delegate is asked first,
// the first that uses a control keeps it, and presses nobody used reach the fallback.
#include "engine/input/InputQueue.h"
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Listener : KeypadDelegate {
    Listener(std::string name, std::vector<std::string>* log, bool uses) : name(std::move(name)), log(log), uses(uses) {}
    bool controlPressed(Control c) override { return note("press ", c); }
    bool controlReleased(Control c) override { return note("release ", c); }
    bool aimDirection(Vec2) override { return note("aim", Control::Left); }
    bool pointerHovered(Vec2) override { return note("hover", Control::Left); }
    bool textTyped(char32_t c) override { return note("text " + std::to_string(unsigned(c)), Control::Left); }
    bool takesText() const override { return typing; }
    bool typing = false;
    bool note(const std::string& what, Control c)
    {
        log->push_back(name + " " + what + (what.back() == ' ' ? controlName(c) : ""));
        if (onCall) onCall();
        return uses;
    }
    std::string name;
    std::vector<std::string>* log;
    bool uses;
    std::function<void()> onCall;
};

TEST(KeypadControls, NewestFirstTheFirstUserKeepsItUnusedPressesReachTheFallback)
{
    std::vector<std::string> log;
    Listener board("board", &log, false), game("game", &log, true), overlay("overlay", &log, false);
    KeypadDispatcher d;
    d.addDelegate(&board);
    d.addDelegate(&game);
    d.addDelegate(&overlay);
    d.setUnclaimedControlHandler([&](Control c) {
        log.push_back(std::string("focus ") + controlName(c));
        return true;
    });
    EXPECT_TRUE(d.dispatchControl(Control::Fire, true));
    EXPECT_EQ(log, (std::vector<std::string>{"overlay press fire", "game press fire"}));

    log.clear();
    d.removeDelegate(&game);
    EXPECT_TRUE(d.dispatchControl(Control::Down, true));  // nobody uses it: the focus does
    EXPECT_FALSE(d.dispatchControl(Control::Down, false));  // releases never go to the focus
    EXPECT_FALSE(d.dispatchAim(Vec2(1, 0)));
    EXPECT_FALSE(d.dispatchHover(Vec2(5, 5)));
    EXPECT_EQ(log, (std::vector<std::string>{"overlay press down", "board press down", "focus down", "overlay release down",
                                             "board release down", "overlay aim", "board aim", "overlay hover", "board hover"}));
}

// A delegate that leaves during a dispatch (its layer left the stage) is not asked again.
TEST(KeypadControls, ADelegateRemovedDuringADispatchIsSkipped)
{
    std::vector<std::string> log;
    Listener first("first", &log, false), second("second", &log, false);
    KeypadDispatcher d;
    d.addDelegate(&first);
    d.addDelegate(&second);
    second.onCall = [&] { d.removeDelegate(&first); };
    EXPECT_FALSE(d.dispatchControl(Control::Swap, true));
    EXPECT_EQ(log, std::vector<std::string>{"second press swap"});
    EXPECT_FALSE(d.hasDelegate(&first));
}

} // namespace

namespace {

// Between two frames a stream of pointer positions (or stick directions) leaves only its latest;
// anything in between keeps the order.
TEST(KeypadControls, QueuedHoversAndAimsKeepOnlyTheLatestOfARun)
{
    std::vector<std::string> log;
    Listener game("game", &log, true);
    KeypadDispatcher keys;
    TouchDispatcher touches;
    keys.addDelegate(&game);
    InputQueue q;
    q.hover(Vec2(1, 1));
    q.hover(Vec2(2, 2));
    q.controlPressed(Control::Fire);
    q.hover(Vec2(3, 3));
    q.aim(Vec2(1, 0));
    q.aim(Vec2(0, 1));
    ASSERT_EQ(q.pending().size(), 4u);
    EXPECT_EQ(q.pending()[0].location, Vec2(2, 2));
    EXPECT_EQ(q.pending()[3].location, Vec2(0, 1));
    q.dispatch(1, touches, keys);
    EXPECT_EQ(log, (std::vector<std::string>{"game hover", "game press fire", "game hover", "game aim"}));
}

// Typed characters go out through the queue in order with the other input, newest delegate first
// like a control; the dispatcher wants text while any delegate takes it.
TEST(KeypadControls, TypedTextReachesTheNewestTakerAndWantingFollowsTheTakers)
{
    std::vector<std::string> log;
    Listener menu("menu", &log, false), entry("entry", &log, true);
    KeypadDispatcher keys;
    TouchDispatcher touches;
    keys.addDelegate(&menu);
    keys.addDelegate(&entry);
    EXPECT_FALSE(keys.wantsText());
    entry.typing = true;
    EXPECT_TRUE(keys.wantsText());
    InputQueue queue;
    queue.text(U'a');
    queue.controlPressed(Control::Left);
    queue.text(InputEvent::kTextErase);
    queue.dispatch(1, touches, keys);
    EXPECT_EQ(log, (std::vector<std::string>{"entry text 97", "entry press left", "entry text 8"}));
    keys.removeDelegate(&entry);
    EXPECT_FALSE(keys.wantsText());
    log.clear();
    EXPECT_FALSE(keys.dispatchText(U'b'));
    EXPECT_EQ(log, (std::vector<std::string>{"menu text 98"}));
}

} // namespace
