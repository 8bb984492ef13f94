// Menus: which touches they claim, selection following the finger, activation on release, and the
// pictures of sprite items.
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A bare node with a size and nothing to draw: the tests read hit areas, alignment and visibility,
// and for those a content size is enough.
Node* picture(float w = 100, float h = 50)
{
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// A layer after the menus (priority -1, like the game board) that notes what reaches it.
class Board : public Layer {
public:
    explicit Board(Log* log) : log_(log) {}
    // Claims each touch that gets this far, so one "board" in the log means one finger that no
    // menu swallowed. Moves and releases add nothing to the log.
    bool touchBegan(Touch*) override
    {
        log_->push_back("board");
        return true;
    }

private:
    Log* log_;
};

class MenuTest : public ::testing::Test {
protected:
    // The board is registered at priority -1 as a swallowing listener, behind menus at their
    // default priority, so a tap that a menu declines leaves a visible trace instead of vanishing.
    void SetUp() override
    {
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        Director::getInstance()->step(1.0f / 60);
        board_ = new Board(&log_);
        board_->init();
        board_->setTouchTargeted(-1, true);
        board_->setTouchEnabled(true);
        scene_->addChild(board_);
        // Gives back the reference from `new`; the scene now owns the board, and `board_` is a
        // plain pointer that is valid while the scene keeps it.
        board_->release();
    }
    // The Director is shared by the whole process, so its scene and touch listeners have to go
    // before the next test sets up its own.
    void TearDown() override { Director::getInstance()->reset(); }

    // Builds an item with a picture for each state, whose callback logs `name`. The name is
    // captured by value because the callback runs long after this call returns. `pos` is relative
    // to the menu, so (-100, 0) shows at (540, 360) when the menu stands at (640, 360).
    MenuItemSprite* item(const std::string& name, Vec2 pos)
    {
        MenuItemSprite* i = MenuItemSprite::create(picture(), picture(), picture(),
                                                   [this, name](Ref*) { log_.push_back(name); });
        i->setPosition(pos);
        return i;
    }
    static TouchDispatcher* td() { return Director::getInstance()->getTouchDispatcher(); }

    Scene* scene_ = nullptr;
    Board* board_ = nullptr;
    Log log_;
};

// --- which touches a menu claims ------------------------------------------------------------------

struct ClaimCase {
    const char* what;
    Vec2 touch;  // the item is 100 x 50, centred on the menu at (640, 360)
    bool itemEnabled = true, itemVisible = true, menuVisible = true, parentVisible = true, menuEnabled = true;
    float parentScaleX = 1, parentScaleY = 1;  // parent layer scales about its bottom-left corner
    // Has no default, and the members before it do, so cases are built through claim() and with()
    // instead of spelling out every flag in a braced list.
    bool claimed;
};

// googletest finds this overload by argument-dependent lookup and prints the description for a
// failing case in place of the raw bytes of the struct.
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.what; }

class MenuClaim : public MenuTest, public ::testing::WithParamInterface<ClaimCase> {};

// Taps once at the case's point with the states already set. The tap must end up in exactly one
// place: the item's callback if the menu claims it, the board if not.
TEST_P(MenuClaim, ClaimsOnlyOverAnEnabledVisibleItem)
{
    const ClaimCase& c = GetParam();
    Node* parent = Node::create();
    parent->setScaleX(c.parentScaleX);
    parent->setScaleY(c.parentScaleY);
    parent->setVisible(c.parentVisible);
    scene_->addChild(parent);
    MenuItemSprite* button = item("button", Vec2(0, 0));
    Menu* menu = Menu::create(button, nullptr);
    // The menu's default place would be scaled off centre too. At (400, 240) the scales 1.6 and
    // 1.5 bring it back to (640, 360), so the touch points stay comparable with the other cases.
    if (c.parentScaleX != 1 || c.parentScaleY != 1) menu->setPosition(Vec2(400, 240));  // a panel laid out in 800 x 480
    parent->addChild(menu);
    button->setEnabled(c.itemEnabled);
    button->setVisible(c.itemVisible);
    menu->setVisible(c.menuVisible);
    menu->setEnabled(c.menuEnabled);

    td()->touchBegan(1, c.touch);
    // Checked between press and release, because the release clears the selection again.
    EXPECT_EQ(button->isSelected(), c.claimed) << c.what;
    td()->touchEnded(1, c.touch);
    // Compares the whole log, so a touch that reached both the item and the board fails as well.
    EXPECT_EQ(log_, c.claimed ? Log{"button"} : Log{"board"}) << c.what;
}

ClaimCase claim(const char* what, Vec2 touch, bool claimed)
{
    ClaimCase c{};
    c.what = what;
    c.touch = touch;
    c.claimed = claimed;
    return c;
}

// Takes the case by value and returns the changed copy, so an entry in the list names just the
// flags in which it differs from a plain claim().
template <class F>
ClaimCase with(ClaimCase c, F change)
{
    change(c);
    return c;
}

// The plain item spans x 590 to 690, so 691 misses by one unit. Stretched, it spans 560 to 720 by
// 322.5 to 397.5: (715, 395) hits only if the parent's scale enters the hit test, while y 402 lies
// above the stretched item and above a fingertip's reach of 401.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuClaim,
    ::testing::Values(
        claim("centre of the item", Vec2(640, 360), true),
        claim("corner of the item (edges count)", Vec2(590, 335), true),
        claim("just outside the item", Vec2(691, 360), false),
        // 50 high is less than a fingertip: it is hit 82 high about its centre, 319 to 401.
        claim("below the lower than a fingertip item, within a fingertip", Vec2(640, 400), true),
        claim("beyond a fingertip's reach", Vec2(640, 402), false),
        with(claim("disabled item", Vec2(640, 360), false), [](ClaimCase& c) { c.itemEnabled = false; }),
        with(claim("hidden item", Vec2(640, 360), false), [](ClaimCase& c) { c.itemVisible = false; }),
        with(claim("hidden menu", Vec2(640, 360), false), [](ClaimCase& c) { c.menuVisible = false; }),
        with(claim("hidden parent", Vec2(640, 360), false), [](ClaimCase& c) { c.parentVisible = false; }),
        with(claim("disabled menu", Vec2(640, 360), false), [](ClaimCase& c) { c.menuEnabled = false; }),
        // Panel stretched 1.6 x 1.5: the item centred at (400, 240) shows at (640, 360), 160 x 75.
        with(claim("stretched parent, inside the stretched item", Vec2(715, 395), true),
             [](ClaimCase& c) { c.parentScaleX = 1.6f; c.parentScaleY = 1.5f; }),
        with(claim("stretched parent, outside it", Vec2(640, 402), false),
             [](ClaimCase& c) { c.parentScaleX = 1.6f; c.parentScaleY = 1.5f; })));

// --- selection and activation -----------------------------------------------------------------------

struct Step {
    char phase;  // b began, m moved, e ended, c cancelled
    Vec2 at;
};

struct PressCase {
    const char* what;
    std::vector<Step> steps;
    std::string selectedAfterLastMove;  // "a", "b" or "" (none); checked when there is a move
    Log fired;
};

// The items sit 100 either side of the menu's centre and cover x 490 to 590 and 690 to 790. `kOff`
// lies between them and 140 units higher, past the fingertip margin of both.
const Vec2 kOnA(540, 360), kOnB(740, 360), kOff(640, 500);

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.what; }

class MenuPress : public MenuTest, public ::testing::WithParamInterface<PressCase> {};

// Replays the steps with a single finger, then checks three things: what was selected after the
// last move, that nothing is selected at the end, and which callbacks ran.
TEST_P(MenuPress, SelectionFollowsTheFingerAndReleaseActivates)
{
    const PressCase& c = GetParam();
    MenuItemSprite* a = item("a", Vec2(-100, 0));
    MenuItemSprite* b = item("b", Vec2(100, 0));
    scene_->addChild(Menu::create(a, b));
    // "?" stands for "no move yet". It has to differ from "", which is a real result meaning that
    // no item is selected.
    std::string selected = "?";
    for (const Step& s : c.steps) {
        switch (s.phase) {
        case 'b': td()->touchBegan(1, s.at); break;
        case 'm':
            td()->touchMoved(1, s.at);
            // Sampled after every move and overwritten, so the last move counts. It can't wait
            // until after the loop, since a release or cancel unselects the item.
            selected = a->isSelected() ? "a" : b->isSelected() ? "b" : "";
            break;
        case 'e': td()->touchEnded(1, s.at); break;
        default: td()->touchCancelled(1, s.at); break;
        }
    }
    if (selected != "?") {
        EXPECT_EQ(selected, c.selectedAfterLastMove) << c.what;
    }
    EXPECT_FALSE(a->isSelected() || b->isSelected()) << c.what << ": nothing stays selected";
    EXPECT_EQ(log_, c.fired) << c.what;
}

// The item under the finger at release fires, not the one first pressed: a press on a released
// over b gives "b". A release off the items without a move before it fires nothing, so the end
// position has to be tested too. In the last case the board has claimed the touch at its start, so
// sliding onto a selects nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPress,
    ::testing::Values(
        PressCase{"tap", {{'b', kOnA}, {'e', kOnA}}, "", {"a"}},
        PressCase{"slide off and release elsewhere", {{'b', kOnA}, {'m', kOff}, {'e', kOff}}, "", {}},
        PressCase{"slide off and back", {{'b', kOnA}, {'m', kOff}, {'m', kOnA}, {'e', kOnA}}, "a", {"a"}},
        PressCase{"slide to the other item", {{'b', kOnA}, {'m', kOnB}, {'e', kOnB}}, "b", {"b"}},
        PressCase{"released off the item without a move", {{'b', kOnA}, {'e', kOff}}, "", {}},
        PressCase{"cancelled", {{'b', kOnA}, {'m', kOnA}, {'c', kOnA}}, "a", {}},
        PressCase{"began off every item goes to the board", {{'b', kOff}, {'m', kOnA}, {'e', kOnA}}, "", {"board"}}));

// A menu follows one touch at a time. The second finger is declined even though it lands on b, and
// lifting it neither fires b nor unselects a. "board" comes first in the log because the board
// notes the press, whereas a fires on release.
TEST_F(MenuTest, SecondFingerDoesNotDisturbTheFirst)
{
    MenuItemSprite* a = item("a", Vec2(-100, 0));
    MenuItemSprite* b = item("b", Vec2(100, 0));
    scene_->addChild(Menu::create(a, b));
    td()->touchBegan(1, kOnA);
    td()->touchBegan(2, kOnB);  // not taken by the menu: goes on to the board
    td()->touchEnded(2, kOnB);
    EXPECT_TRUE(a->isSelected());
    td()->touchEnded(1, kOnA);
    EXPECT_EQ(log_, (Log{"board", "a"}));
}

// After the cancel, the end of touch 1 must do nothing, yet the menu has to be free for touch 2.
// The log is empty in between because the menu had swallowed the press, so the board did not see
// it.
TEST_F(MenuTest, CancelTrackingEndsTheTouchWithoutActivating)
{
    MenuItemSprite* a = item("a", Vec2(-100, 0));
    Menu* menu = Menu::create(a, nullptr);
    scene_->addChild(menu);
    td()->touchBegan(1, kOnA);
    menu->cancelTracking();  // e.g. the finger was dragged too far
    EXPECT_FALSE(a->isSelected());
    td()->touchEnded(1, kOnA);
    EXPECT_TRUE(log_.empty());
    td()->touchBegan(2, kOnA);
    td()->touchEnded(2, kOnA);
    EXPECT_EQ(log_, (Log{"a"}));
}

TEST_F(MenuTest, ItemDisabledByItsOwnCallbackIgnoresTheNextTap)
{
    MenuItemSprite* a = item("a", Vec2(-100, 0));
    // Replaces the callback that item() installed, so this one has to log the name itself.
    a->setCallback([this](Ref* sender) {
        log_.push_back("a");
        static_cast<MenuItem*>(sender)->setEnabled(false);
    });
    scene_->addChild(Menu::create(a, nullptr));
    // The first tap fires and disables the item; the second is no longer claimed and falls through
    // to the board.
    for (int id : {1, 2}) {
        td()->touchBegan(id, kOnA);
        td()->touchEnded(id, kOnA);
    }
    EXPECT_EQ(log_, (Log{"a", "board"}));
}

// The callback drops the menu and item while the menu is still handling the release, so both have
// to outlive that call and be freed right after it.
TEST_F(MenuTest, CallbackThatRemovesItsMenuIsSafe)
{
    MenuItemSprite* a = item("a", Vec2(-100, 0));
    Menu* menu = Menu::create(a, nullptr);
    a->setCallback([&](Ref*) {
        log_.push_back("a");
        menu->removeFromParent();  // the menu and the item lose their last owner
    });
    scene_->addChild(menu);
    Director::getInstance()->step(1.0f / 60);  // the scene holds the only references now
    // Counted after the frame, when the references still pending from the create() calls are gone.
    // Taken earlier, those would keep the objects alive past the removal and the difference would
    // not come to 5.
    const long before = Ref::liveCount();
    td()->touchBegan(1, kOnA);
    td()->touchEnded(1, kOnA);
    EXPECT_EQ(log_, (Log{"a"}));
    // Menu, item and its three pictures are gone (the touch itself too).
    EXPECT_EQ(Ref::liveCount(), before - 5);
}

TEST_F(MenuTest, MenuLeavingTheStageMidTouchUnselectsAndForgets)
{
    MenuItemSprite* a = item("a", Vec2(-100, 0));
    Menu* menu = Menu::create(a, nullptr);
    scene_->addChild(menu);
    td()->touchBegan(1, kOnA);
    // Keeps the menu alive while it has no parent, so that the same object can go back on stage
    // below.
    menu->retain();
    menu->removeFromParent();
    EXPECT_FALSE(a->isSelected());
    td()->touchEnded(1, kOnA);
    scene_->addChild(menu);
    // The extra reference is returned only once the scene holds the menu again.
    menu->release();
    td()->touchBegan(2, kOnA);
    td()->touchEnded(2, kOnA);
    EXPECT_EQ(log_, (Log{"a"}));
}

// The panel covers x 240 to 1040 and y 120 to 600. Touch 1 fires the entry, passes on and is
// swallowed by the blocker, so no "board" follows. Touch 2 meets the blocker alone, which has no
// callback but still swallows. Touch 3 misses both. Asked in the other order, the blocker would
// take touch 1 and "entry" would be missing.
TEST_F(MenuTest, EqualPriorityMenusRegisteredLaterAreAskedFirst)
{
    // A swallowing full-panel blocker and, registered after it, a list entry that lets touches pass.
    MenuItemSprite* blocker = MenuItemSprite::create(picture(800, 480), picture(800, 480));
    Menu* blockerMenu = Menu::create(blocker, nullptr);
    scene_->addChild(blockerMenu);
    Menu* entryMenu = Menu::create(item("entry", Vec2(0, 0)), nullptr);
    // Same priority as the blocker's menu, so the order of registration decides; `false` turns
    // swallowing off.
    entryMenu->setTouchTargeted(TouchDispatcher::kMenuPriority, false);
    scene_->addChild(entryMenu);

    td()->touchBegan(1, Vec2(640, 360));
    td()->touchEnded(1, Vec2(640, 360));
    td()->touchBegan(2, Vec2(300, 200));  // on the blocker only
    td()->touchEnded(2, Vec2(300, 200));
    td()->touchBegan(3, Vec2(10, 10));  // off the panel
    td()->touchEnded(3, Vec2(10, 10));
    EXPECT_EQ(log_, (Log{"entry", "board"}));
}

TEST_F(MenuTest, ItemsScrolledOutOfAClippingViewCannotBeTouched)
{
    // A 400 x 100 window at (440, 310); the entry sits 200 units above it in the list.
    ScrollView* list = ScrollView::create(Size(400, 100));
    list->setPosition(Vec2(440, 310));
    Menu* entry = Menu::create(item("entry", Vec2(0, 0)), nullptr);
    // At offset (0, 0) this puts the entry at (440 + 200, 310 + 250) = (640, 560), above the
    // window's top edge at y 410.
    entry->setPosition(Vec2(200, 250));
    list->getContainer()->addChild(entry);
    scene_->addChild(list);
    auto tapAt = [&](Vec2 p) {
        td()->touchBegan(1, p);
        td()->touchEnded(1, p);
    };
    tapAt(Vec2(640, 560));  // on the item, outside the window
    // Moves the entry down to (640, 360), inside the window's y range of 310 to 410.
    list->setContentOffset(Vec2(0, -200));  // scrolled into the window
    tapAt(Vec2(640, 360));
    list->setClippingToBounds(false);
    list->setContentOffset(Vec2(0, 0));
    tapAt(Vec2(640, 560));  // nothing hides it now
    EXPECT_EQ(log_, (Log{"board", "entry", "entry"}));
}

// Lower numbers are asked first: moving from the menu priority to 5 puts the menu behind the
// board's -1. The change has to reach the dispatcher although the menu is already registered.
TEST_F(MenuTest, TouchPriorityCanBeChangedOnStage)
{
    Menu* menu = Menu::create(item("a", Vec2(0, 0)), nullptr);
    EXPECT_EQ(menu->getTouchPriority(), TouchDispatcher::kMenuPriority);
    EXPECT_TRUE(menu->isSwallowsTouches());
    scene_->addChild(menu);
    menu->setTouchPriority(5);  // now after the board, which swallows
    td()->touchBegan(1, Vec2(640, 360));
    td()->touchEnded(1, Vec2(640, 360));
    EXPECT_EQ(log_, (Log{"board"}));
}

// The row is 100 + 50 + 100 wide plus two gaps of 10, 270 in all, so it starts at -135 and a's
// centre is -135 + 50 = -85. The column is 50 + 50 + 20 + 20 = 140 high and runs down from 70: 70
// - 25 = 45, then -15, then -60. Each call sets both coordinates, so the second leaves nothing of
// the row behind.
TEST_F(MenuTest, AlignItemsHorizontallyCentresTheRow)
{
    MenuItemSprite* a = MenuItemSprite::create(picture(100, 50), nullptr);
    MenuItemSprite* b = MenuItemSprite::create(picture(50, 50), nullptr);
    MenuItemSprite* c = MenuItemSprite::create(picture(100, 20), nullptr);
    Menu* menu = Menu::create(a, b, c);
    menu->alignItemsHorizontally(10);
    EXPECT_EQ(a->getPosition(), Vec2(-85, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(85, 0));
    menu->alignItemsVertically(10);
    EXPECT_EQ(a->getPosition(), Vec2(0, 45));
    EXPECT_EQ(b->getPosition(), Vec2(0, -15));
    EXPECT_EQ(c->getPosition(), Vec2(0, -60));
}

// --- sprite item pictures ----------------------------------------------------------------------------

struct PictureCase {
    // The two `has` flags say whether the item is given that picture at all; the normal one is
    // required.
    bool enabled, selected, hasSelected, hasDisabled;
    const char* shown;  // "normal", "selected" or "disabled"
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << (c.enabled ? "enabled" : "disabled") << (c.selected ? " selected" : "") << " shows " << c.shown;
}

class MenuItemPictures : public ::testing::TestWithParam<PictureCase> {
    void TearDown() override { Director::getInstance()->reset(); }
};

// The item is selected before it is disabled, so a case with both shows which state wins. The
// normal picture has a size of its own, 120 x 60, to prove that the item takes its size from it
// even while another picture shows.
TEST_P(MenuItemPictures, ShowsThePictureOfItsState)
{
    const PictureCase& c = GetParam();
    Node* normal = picture(120, 60);
    Node* selected = c.hasSelected ? picture() : nullptr;
    Node* disabled = c.hasDisabled ? picture() : nullptr;
    MenuItemSprite* i = MenuItemSprite::create(normal, selected, disabled);
    if (c.selected) i->selected();
    i->setEnabled(c.enabled);
    const std::string shown = c.shown;
    EXPECT_EQ(normal->isVisible(), shown == "normal");
    if (selected) {
        EXPECT_EQ(selected->isVisible(), shown == "selected");
    }
    if (disabled) {
        EXPECT_EQ(disabled->isVisible(), shown == "disabled");
    }
    EXPECT_EQ(i->getContentSize(), Size(120, 60));
}

// Disabled outranks selected, and a state without a picture of its own falls back to the normal
// one.
INSTANTIATE_TEST_SUITE_P(Cases, MenuItemPictures,
                         ::testing::Values(PictureCase{true, false, true, true, "normal"},
                                           PictureCase{true, true, true, true, "selected"},
                                           PictureCase{true, true, false, true, "normal"},
                                           PictureCase{false, false, true, true, "disabled"},
                                           PictureCase{false, true, true, true, "disabled"},
                                           PictureCase{false, false, true, false, "normal"}));

// Colour and opacity set on the item are passed on to its pictures, including the one not showing.
// A tint set on a picture afterwards stays and does not spread to the others.
TEST(MenuItemSpriteTest, ColourAndOpacityReachThePicturesAndPicturesCanStillBeTinted)
{
    Node* normal = picture();
    Node* pressed = picture();
    MenuItemSprite* i = MenuItemSprite::create(normal, pressed);
    i->setColor(Color3B(10, 20, 30));
    i->setOpacity(100);
    EXPECT_EQ(normal->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(pressed->getOpacity(), 100);
    pressed->setColor(Color3B(200, 200, 200));
    EXPECT_EQ(pressed->getColor(), Color3B(200, 200, 200));
    EXPECT_EQ(normal->getColor(), Color3B(10, 20, 30));
    Director::getInstance()->reset();
}

TEST(MenuItemSpriteTest, ReplacingPicturesAndBadPictures)
{
    MenuItemSprite* i = MenuItemSprite::create(picture(), picture());
    Node* bigger = picture(200, 80);
    i->setNormalImage(bigger);
    EXPECT_EQ(i->getContentSize(), Size(200, 80));
    // Still two children, normal and selected: the old normal picture was taken out, not left
    // beneath the new one.
    EXPECT_EQ(i->getChildrenCount(), 2u);
    EXPECT_EQ(bigger->getAnchorPoint(), Vec2(0, 0));

    Log lines;
    setLogQuiet(true);
    // The sink writes to the local `lines` by reference, so it has to be removed before this
    // function returns.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(MenuItemSprite::create(nullptr, picture()), nullptr);
    Node* owned = picture();
    // Gives the picture a parent. A node can have just one, so create() has to refuse it and
    // return null.
    Node::create()->addChild(owned);
    EXPECT_EQ(MenuItemSprite::create(owned, nullptr), nullptr);
    setLogSink(nullptr);
    setLogQuiet(false);
    // One line for each refused create(), in call order, and none from the valid calls.
    EXPECT_EQ(lines, (Log{"MenuItemSprite: no normal picture", "MenuItemSprite: the normal picture already has a parent"}));
    Director::getInstance()->reset();
}

} // namespace
