// The keyboard focus over the stage's buttons: which targets it offers (what a tap could press),
// how the arrows move it, where a press taps, and the ring it draws.
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuFocus.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using Dir = MenuFocus::Direction;
const Rect kScreen(0, 0, 1280, 720);

class MenuFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        Director::getInstance()->step(1.0f / 60);
    }
    void TearDown() override
    {
        focus_.clear();
        Director::getInstance()->reset();
    }

    // A 100 x 50 button centred at `at`, alone in its menu, which is added to `parent`.
    MenuItem* button(const std::string& name, Vec2 at, Node* parent = nullptr, bool withCallback = true)
    {
        Node* pic = Node::create();
        pic->setContentSize(Size(100, 50));
        MenuItemSprite* item = MenuItemSprite::create(pic, nullptr, nullptr);
        if (withCallback) item->setCallback([this, name](Ref*) { pressed_.push_back(name); });
        item->setPosition(at);
        Menu* menu = Menu::create(item, nullptr);
        menu->setPosition(Vec2(0, 0));
        (parent ? parent : scene_)->addChild(menu);
        return item;
    }
    // A dialog's touch blocker: a full-screen item without a callback, in a menu of its own.
    static Menu* blocker()
    {
        Node* sheet = Node::create();
        sheet->setContentSize(Size(1280, 720));
        MenuItemSprite* item = MenuItemSprite::create(sheet, nullptr, nullptr);
        item->setPosition(Vec2(640, 360));
        Menu* menu = Menu::create(item, nullptr);
        menu->setPosition(Vec2(0, 0));
        return menu;
    }
    std::vector<Node*> targets() { return MenuFocus::targets(scene_, *td(), kScreen); }
    Node* move(Dir d)
    {
        focus_.move(d, scene_, *td(), kScreen);
        return focus_.current(scene_, *td(), kScreen);
    }
    static TouchDispatcher* td() { return Director::getInstance()->getTouchDispatcher(); }

    Scene* scene_ = nullptr;
    MenuFocus focus_;
    std::vector<std::string> pressed_;
};

TEST_F(MenuFocusTest, TargetsAreTheButtonsATapCouldPress)
{
    MenuItem* play = button("play", Vec2(640, 270));
    MenuItem* hidden = button("hidden", Vec2(100, 100));
    hidden->setVisible(false);
    MenuItem* disabled = button("disabled", Vec2(300, 100));
    disabled->setEnabled(false);
    MenuItem* off = button("off", Vec2(1500, 100));  // off screen
    button("picture", Vec2(900, 100), nullptr, false);  // no callback: a picture, not a button
    MenuItem* menuOff = button("menuOff", Vec2(500, 500));
    static_cast<Menu*>(menuOff->getParent())->setEnabled(false);
    // A focusable plain node (a card that a layer's tap handler opens).
    Node* card = Node::create();
    card->setContentSize(Size(300, 200));
    card->setPosition(Vec2(200, 450));
    card->setFocusable(true);
    scene_->addChild(card);

    const std::vector<Node*> all = targets();
    EXPECT_EQ(all, (std::vector<Node*>{play, card}));
    (void)off;
}

// A full-screen blocker over the menu (a dialog's) hides the buttons below from the focus; the
// dialog's own buttons, registered after it at the same priority, are asked first and stay.
TEST_F(MenuFocusTest, ButtonsUnderADialogsBlockerAreNotTargets)
{
    button("under", Vec2(640, 270));
    Node* dialog = Node::create();
    scene_->addChild(dialog);
    dialog->addChild(blocker());
    MenuItem* exit = button("exit", Vec2(300, 100), dialog);
    MenuItem* cancel = button("cancel", Vec2(900, 100), dialog);
    EXPECT_EQ(targets(), (std::vector<Node*>{exit, cancel}));
}

// A clipping list's entries scrolled out of its window are targets too: moving the focus onto one
// scrolls the list until it is in view, so a press reaches it.
TEST_F(MenuFocusTest, FocusingAnEntryScrolledOutOfAClippingListScrollsItIntoView)
{
    Node* content = Node::create();
    content->setContentSize(Size(400, 400));
    ScrollView* view = ScrollView::create(Size(400, 200), content);
    view->setPosition(Vec2(0, 0));
    view->setClippingToBounds(true);
    scene_->addChild(view);
    // At content offset (0, 0) the window shows content y 0..200.
    MenuItem* shown = button("shown", Vec2(200, 100), content);
    MenuItem* above = button("hidden", Vec2(200, 300), content);
    EXPECT_EQ(targets(), (std::vector<Node*>{shown, above}));
    // The hidden entry lies nearest the screen's middle: the first move shows the focus there and
    // scrolls its top edge (content y 325) to the window's top.
    EXPECT_EQ(move(Dir::Down), above);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -125);
    const std::optional<Vec2> at = focus_.pressPoint(scene_, *td(), kScreen);
    ASSERT_TRUE(at.has_value());
    EXPECT_TRUE(view->containsWorldPoint(*at));
    td()->touchBegan(5, *at);
    td()->touchEnded(5, *at);
    EXPECT_EQ(pressed_, std::vector<std::string>{"hidden"});
    // Down again: the first entry, now below the window, its bottom edge (content y 75) at the bottom.
    EXPECT_EQ(move(Dir::Down), shown);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -75);

    // A blocker over the whole list (a dialog on top) takes the scrolled-out entries away as well.
    view->setContentOffset(Vec2(0, 0));
    Menu* over = blocker();
    over->setTouchPriority(TouchDispatcher::kMenuPriority - 1);
    scene_->addChild(over);
    EXPECT_TRUE(targets().empty());
}

TEST_F(MenuFocusTest, FirstMoveShowsTheButtonNearestTheMiddleThenArrowsWalkTheGrid)
{
    // A grid of two rows of three, like a level grid.
    MenuItem* grid[2][3];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) grid[r][c] = button("b" + std::to_string(r) + std::to_string(c), Vec2(340 + 300.f * c, 460 - 200.f * r));
    MenuItem* back = button("back", Vec2(640, 60));
    EXPECT_FALSE(focus_.isShown());
    EXPECT_EQ(move(Dir::Down), grid[0][1]);  // (640, 460) lies nearest the middle; shown, not moved
    EXPECT_TRUE(focus_.isShown());
    const struct {
        Dir dir;
        Node* expected;
    } walk[] = {
        {Dir::Left, grid[0][0]}, {Dir::Left, grid[0][0]},  // nothing further left: stays
        {Dir::Down, grid[1][0]}, {Dir::Right, grid[1][1]}, {Dir::Right, grid[1][2]},
        {Dir::Down, back},  // below the grid, off to the side, still the only way down
        {Dir::Up, grid[1][1]}, {Dir::Up, grid[0][1]}, {Dir::Up, grid[0][1]},
    };
    for (const auto& step : walk) EXPECT_EQ(move(step.dir), step.expected) << static_cast<int>(step.dir);
}

// Pressing taps the centre through the touch path: the button's callback runs as for a finger.
TEST_F(MenuFocusTest, PressTapsTheFocusedButtonsCentre)
{
    button("left", Vec2(300, 360));
    MenuItem* right = button("right", Vec2(900, 360));
    EXPECT_FALSE(focus_.pressPoint(scene_, *td(), kScreen).has_value());  // nothing shown yet
    move(Dir::Right);
    move(Dir::Right);
    ASSERT_EQ(focus_.current(scene_, *td(), kScreen), right);
    const std::optional<Vec2> at = focus_.pressPoint(scene_, *td(), kScreen);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(*at, Vec2(900, 360));
    td()->touchBegan(5, *at);
    td()->touchEnded(5, *at);
    EXPECT_EQ(pressed_, std::vector<std::string>{"right"});

    // Hidden by pointer use, a press does nothing and the next arrow shows the same button again.
    focus_.hide();
    EXPECT_FALSE(focus_.pressPoint(scene_, *td(), kScreen).has_value());
    EXPECT_EQ(move(Dir::Left), right);
}

TEST_F(MenuFocusTest, AFocusedButtonThatGoesAwayDropsTheFocus)
{
    MenuItem* only = button("only", Vec2(640, 360));
    EXPECT_EQ(move(Dir::Up), only);
    only->getParent()->removeFromParent();
    EXPECT_EQ(focus_.current(scene_, *td(), kScreen), nullptr);
    EXPECT_FALSE(focus_.isShown());
    EXPECT_FALSE(focus_.move(Dir::Up, scene_, *td(), kScreen));  // nothing left to focus
}

TEST_F(MenuFocusTest, RingIsDrawnRoundTheFocusedButtonOnly)
{
    button("a", Vec2(640, 360));
    RecordingRenderer r;
    focus_.draw(r, scene_, *td(), kScreen);
    EXPECT_TRUE(r.quads.empty());
    move(Dir::Up);
    focus_.draw(r, scene_, *td(), kScreen);
    ASSERT_EQ(r.quads.size(), 8u);  // two rings of four sides
    // The outer ring stands 8 units outside the 100 x 50 button at (590..690, 335..385).
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const QuadCommand& q : r.quads) {
        EXPECT_EQ(q.texture, nullptr);
        x0 = std::min(x0, q.local.minX()), x1 = std::max(x1, q.local.maxX());
        y0 = std::min(y0, q.local.minY()), y1 = std::max(y1, q.local.maxY());
    }
    EXPECT_FLOAT_EQ(x0, 582);
    EXPECT_FLOAT_EQ(x1, 698);
    EXPECT_FLOAT_EQ(y0, 327);
    EXPECT_FLOAT_EQ(y1, 393);
}

// The focus starts on the screen's marked start target, wherever it lies; shown by a key, the ring
// comes up by itself on the start target of the next screen, and follows a toggle to its other
// state at the same place; hidden by the pointer it waits for the next arrow.
TEST_F(MenuFocusTest, TheRingStartsOnTheMarkedTargetAndFollowsPressesThatTakeItsTargetAway)
{
    button("middle", Vec2(640, 360));
    MenuItem* start = button("start", Vec2(200, 100));
    start->setFocusStart(true);
    EXPECT_EQ(move(Dir::Up), start);

    // A toggle: its "on" item is hidden and the "off" item of the same size shown in its place.
    MenuItem* on = button("on", Vec2(1200, 650));
    MenuItem* off = button("off", Vec2(1200, 650));
    off->setVisible(false);
    move(Dir::Right);
    move(Dir::Up);
    ASSERT_EQ(focus_.current(scene_, *td(), kScreen), on);
    on->setVisible(false);
    off->setVisible(true);
    EXPECT_EQ(focus_.current(scene_, *td(), kScreen), off);
    EXPECT_TRUE(focus_.isShown());

    // The next screen: nothing of the old one is left; its start target takes the ring at once.
    Scene* next = Scene::create();
    scene_ = next;
    button("other", Vec2(640, 360));
    MenuItem* nextStart = button("next start", Vec2(900, 200));
    nextStart->setFocusStart(true);
    Director::getInstance()->replaceScene(next);
    Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(focus_.current(next, *td(), kScreen), nextStart);
    EXPECT_TRUE(focus_.isShown());

    // Hidden by the pointer: a target going away drops the focus, as before.
    focus_.hide();
    nextStart->setVisible(false);
    EXPECT_EQ(focus_.current(next, *td(), kScreen), nullptr);
}

// A screen that marks no start (a level in play, its one target the pause button) does not take
// the ring up by itself; the next arrow shows it there.
TEST_F(MenuFocusTest, AScreenWithoutAMarkedStartWaitsForAnArrow)
{
    MenuItem* start = button("start", Vec2(640, 360));
    start->setFocusStart(true);
    EXPECT_EQ(move(Dir::Up), start);
    Scene* next = Scene::create();
    scene_ = next;
    MenuItem* pause = button("pause", Vec2(1175, 670));
    Director::getInstance()->replaceScene(next);
    Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(focus_.current(next, *td(), kScreen), nullptr);
    EXPECT_FALSE(focus_.isShown());
    EXPECT_EQ(move(Dir::Down), pause);
}

// A button at the screen's edge keeps its whole ring on screen, pressed against the edge.
TEST_F(MenuFocusTest, TheRingNeverLeavesTheScreen)
{
    const Vec2 corners[] = {Vec2(1250, 700), Vec2(20, 15), Vec2(640, 712)};
    for (const Vec2& at : corners) {
        focus_.clear();
        Director::getInstance()->reset();
        SetUp();
        button("edge", at);
        move(Dir::Up);
        RecordingRenderer r;
        focus_.draw(r, scene_, *td(), kScreen);
        ASSERT_FALSE(r.quads.empty());
        for (const QuadCommand& q : r.quads) {
            EXPECT_GE(q.local.minX(), 0) << at.x << "," << at.y;
            EXPECT_GE(q.local.minY(), 0) << at.x << "," << at.y;
            EXPECT_LE(q.local.maxX(), 1280) << at.x << "," << at.y;
            EXPECT_LE(q.local.maxY(), 720) << at.x << "," << at.y;
        }
    }
}

// With a picture the ring is nine slices of it: the corners at their size, the edges stretched,
// together covering the ring's rectangle exactly, each slice with its part of the picture.
TEST_F(MenuFocusTest, ARingPictureIsDrawnInNineSlices)
{
    Texture2D* picture = Texture2D::createWithPixels(96, 96, std::vector<uint8_t>(96 * 96 * 4, 255));
    focus_.setRingPicture(picture, 32, 12);
    button("a", Vec2(640, 360));  // 590..690 x 335..385
    move(Dir::Up);
    RecordingRenderer r;
    focus_.draw(r, scene_, *td(), kScreen);
    ASSERT_EQ(r.quads.size(), 9u);
    float area = 0, x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const QuadCommand& q : r.quads) {
        EXPECT_EQ(q.texture, picture);
        area += q.local.size.width * q.local.size.height;
        x0 = std::min(x0, q.local.minX()), x1 = std::max(x1, q.local.maxX());
        y0 = std::min(y0, q.local.minY()), y1 = std::max(y1, q.local.maxY());
    }
    EXPECT_FLOAT_EQ(x0, 578);
    EXPECT_FLOAT_EQ(x1, 702);
    EXPECT_FLOAT_EQ(y0, 323);
    EXPECT_FLOAT_EQ(y1, 397);
    EXPECT_FLOAT_EQ(area, (x1 - x0) * (y1 - y0));
    // The bottom-left slice: 32 x 32 on screen, the picture's bottom-left third.
    const QuadCommand& corner = r.quads[0];
    EXPECT_FLOAT_EQ(corner.local.size.width, 32);
    EXPECT_FLOAT_EQ(corner.local.size.height, 32);
    EXPECT_FLOAT_EQ(corner.uv[0].x, 0);
    EXPECT_FLOAT_EQ(corner.uv[0].y, 1);
    EXPECT_FLOAT_EQ(corner.uv[2].x, 1.0f / 3);
    EXPECT_FLOAT_EQ(corner.uv[2].y, 2.0f / 3);
}

} // namespace
