// The more-games panel on a stand-in opener: taps and drags on its entries, the list's four-fold
// fling and its bounds, the close button and back key asking the opener, the touch blocker, and a
// panel that cannot be made.
#include "Classes/scenes/LayerMoreGames.h"
#include "Classes/scenes/MoreGamesOwner.h"
#include "Classes/scenes/WexMenu.h"
#include "Classes/scenes/WexScrollView.h"
#include "game/scenes/ScreensFixture.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

#include "engine/resources/TextureCache.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

struct PanelOwner : Layer, MoreGamesOwner {
    int closes = 0;
    void closeShowMoreGames() override { ++closes; }
};

// A layer under the panel that counts the touches reaching it.
struct Probe : Layer {
    int touches = 0;
    bool touchBegan(Touch*) override { return ++touches, true; }
};

template <class T>
T* made()
{
    T* t = new T;
    t->init();
    t->autorelease();
    return t;
}

class MoreGamesTest : public ScreensFixture {
protected:
    // The panel of `kind` on an opener on stage, unscaled: panel units are screen units.
    LayerMoreGames* openPanel(int kind = LayerMoreGames::OwnerLevelFailed)
    {
        Scene* scene = Scene::create();
        owner = made<PanelOwner>();
        probe = made<Probe>();
        probe->setTouchTargeted(0, false);
        probe->setTouchEnabled(true);
        scene->addChild(probe);
        scene->addChild(owner);
        LayerMoreGames* panel = LayerMoreGames::create(kind);
        if (panel) owner->addChild(panel, 100000);
        run(scene);
        return panel;
    }
    // Where entry n sits on the screen while the list shows its top.
    static Vec2 entry(int n) { return Vec2(400, 440.0f - 80.0f * float(n)); }
    int storePages(int n) const
    {
        return linesNaming(std::string("store page of ") + LayerMoreGames::storeIdentifier(n));
    }

    PanelOwner* owner = nullptr;
    Probe* probe = nullptr;
};

TEST_F(MoreGamesTest, tenEntriesWithTheirOwnStorePages)
{
    ASSERT_NE(openPanel(), nullptr);
    for (int n = 1; n <= LayerMoreGames::kEntryCount; ++n) {
        SCOPED_TRACE(n);
        const std::string id = LayerMoreGames::storeIdentifier(n);
        EXPECT_EQ(id.rfind("com.dorvika.", 0), 0u) << id;
        for (int m = 1; m < n; ++m) EXPECT_NE(id, LayerMoreGames::storeIdentifier(m));
    }
    EXPECT_EQ(LayerMoreGames::storeIdentifier(0), nullptr);
    EXPECT_EQ(LayerMoreGames::storeIdentifier(11), nullptr);
    // The entries 1 to 5 are in view under the title bar.
    for (int n = 1; n <= 5; ++n) {
        lines.clear();
        tap(entry(n));
        EXPECT_EQ(storePages(n), 1) << "entry " << n << "\n" << allLines();
        EXPECT_EQ(linesNaming("host call showMoreGames"), 1);
    }
    EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 0) << "entries make no click";
}

// A finger that travels 25 units or less is a tap; more is a scroll of the list.
TEST_F(MoreGamesTest, dragOfMoreThanTwentyFiveUnitsOpensNothing)
{
    LayerMoreGames* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const struct {
        Vec2 move;
        bool opens;
    } cases[] = {{{0, 0}, true},   {{25, 0}, true},   {{-25, 0}, true},   {{0, -25}, true},
                 {{15, 20}, true}, {{26, 0}, false},  {{18, 18}, false},  {{0, -26}, false},
                 {{0, 40}, false}, {{-60, 0}, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "move (" << k.move.x << ", " << k.move.y << ")");
        panel->getList()->stopScrolling();
        panel->getList()->setContentOffset(Vec2(0, LayerMoreGames::kLowestOffsetY));
        lines.clear();
        drag(entry(3), entry(3) + k.move);
        EXPECT_EQ(storePages(3), k.opens ? 1 : 0);
        EXPECT_EQ(linesNaming("host call showMoreGames"), k.opens ? 1 : 0);
        step(5);
    }
    // The 40-unit drag upwards moved the list with the finger.
    panel->getList()->stopScrolling();
    panel->getList()->setContentOffset(Vec2(0, LayerMoreGames::kLowestOffsetY));
    drag(entry(3), entry(3) + Vec2(0, 40), 4);
    EXPECT_NEAR(panel->getList()->getContentOffset().y, LayerMoreGames::kLowestOffsetY + 40, 1e-3);
}

// The same drag, released, carries the list four times as far on the first frame and about four
// times as far in all as a plain scroll view.
TEST_F(MoreGamesTest, releasedFlingGoesFourTimesAsFar)
{
    auto travel = [this](ScrollView* view, float* firstFrame) {
        Layer* content = Layer::create();
        content->setContentSize(Size(800, 8000));
        view->setContainer(content);
        view->setDirection(ScrollView::Direction::Vertical);
        view->setContentOffset(Vec2(0, -7000));
        Scene* scene = Scene::create();
        scene->addChild(view);
        run(scene);
        drag(Vec2(400, 100), Vec2(400, 130), 3);  // the last move is 10 units
        const float released = view->getContentOffset().y;
        // The first frame that moves the container after the release.
        for (int i = 0; i < 3 && *firstFrame == 0; ++i) {
            const float before = view->getContentOffset().y;
            step();
            *firstFrame = view->getContentOffset().y - before;
        }
        step(600);
        EXPECT_FALSE(view->isDecelerating());
        return view->getContentOffset().y - released;
    };
    float plainFirst = 0, wexFirst = 0;
    const float plain = travel(ScrollView::create(Size(800, 480), nullptr), &plainFirst);
    lines.clear();
    const float wex = travel(WexScrollView::create(Size(800, 480), nullptr), &wexFirst);
    EXPECT_FLOAT_EQ(plainFirst, 10.0f);
    EXPECT_FLOAT_EQ(wexFirst, 40.0f);
    EXPECT_GT(wex, 4.0f * plain);
    EXPECT_LT(wex, 4.5f * plain);
    EXPECT_EQ(linesNaming("m_tScrollDistance.X=0.000000,m_tScrollDistance.y=40.000000"), 1) << allLines();
}

TEST_F(MoreGamesTest, listStaysBetweenItsTopAndItsBottom)
{
    LayerMoreGames* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    WexScrollView* list = panel->getList();
    EXPECT_EQ(list->getContentOffset(), Vec2(0, -440)) << "the top of the list first";
    EXPECT_EQ(list->getDelegate(), panel);
    const struct {
        const char* what;
        float dy;  // per move
        float end;
    } flings[] = {{"flung up", 60, 0}, {"flung down", -60, -440}, {"up again", 35, 0}};
    for (const auto& f : flings) {
        SCOPED_TRACE(f.what);
        TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
        Vec2 p(5, 240);
        td->touchBegan(1, p);
        for (int i = 0; i < 6; ++i) {
            p.y += f.dy / 6;
            td->touchMoved(1, p);
            const float y = list->getContentOffset().y;
            EXPECT_GE(y, -440.0f);
            EXPECT_LE(y, 0.0f);
        }
        td->touchEnded(1, p);
        for (int i = 0; i < 240; ++i) {
            step();
            const float y = list->getContentOffset().y;
            ASSERT_GE(y, -440.0f) << "frame " << i;
            ASSERT_LE(y, 0.0f) << "frame " << i;
        }
        EXPECT_FLOAT_EQ(list->getContentOffset().y, f.end);
    }
}

// The mouse wheel over the list moves it an entry a notch (down shows the entries below), within
// its top and bottom; a wheel outside the list leaves it alone.
TEST_F(MoreGamesTest, theWheelScrollsTheListWithinItsBounds)
{
    LayerMoreGames* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    WexScrollView* list = panel->getList();
    InputQueue* input = Director::getInstance()->getInputQueue();
    const struct {
        Vec2 at;
        float notches;
        float offsetAfter;
    } turns[] = {
        {Vec2(400, 200), -1, -360}, {Vec2(400, 200), -2, -200}, {Vec2(400, 440), -1, -200},  // over the title: not the list
        {Vec2(400, 200), -10, 0},   {Vec2(400, 200), 3, -240},  {Vec2(400, 200), 20, -440},
    };
    for (const auto& t : turns) {
        input->wheel(t.at, t.notches);
        step();
        EXPECT_FLOAT_EQ(list->getContentOffset().y, t.offsetAfter) << t.notches << " at y " << t.at.y;
    }
}

// The list's window ends at the title bar: an entry scrolled up is cut there, not drawn in the
// strip above the bar.
TEST_F(MoreGamesTest, scrolledEntriesAreClippedBelowTheTitleBar)
{
    LayerMoreGames* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->getList()->setContentOffset(Vec2(0, -200), false);
    RecordingRenderer r;
    r.beginFrame();
    Director::getInstance()->getRunningScene()->visit(r, AffineTransform::identity());
    int listQuads = 0;
    for (const QuadCommand& q : r.quads) {
        if (!q.clipped) continue;
        ++listQuads;
        EXPECT_LE(q.clip.maxY(), 400.0f) << "the title bar spans 400 to 480";
    }
    EXPECT_GT(listQuads, 10);
}

TEST_F(MoreGamesTest, closeButtonAndBackKeyAskTheOpener)
{
    const struct {
        int kind;
        int closes;
    } cases[] = {{1, 1}, {2, 1}, {3, 1}, {0, 0}, {4, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        ASSERT_NE(openPanel(k.kind), nullptr);
        audio->clearCalls();
        tap(Vec2(760, 440));
        EXPECT_EQ(owner->closes, k.closes);
        EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 1);
        backKey();
        EXPECT_EQ(owner->closes, 2 * k.closes);
        EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 2);
        Director::getInstance()->reset();
    }
}

// Whatever the close button, the title bar, the list and the entries leave, the blocker takes: no
// touch on the panel reaches the screen under it. Entries scrolled under the title bar are covered.
TEST_F(MoreGamesTest, noTouchPassesThroughThePanel)
{
    LayerMoreGames* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    for (Vec2 p : {Vec2(5, 240), entry(2), Vec2(760, 440), Vec2(300, 440), Vec2(400, 2), Vec2(795, 470)}) {
        tap(p);
        EXPECT_EQ(probe->touches, 0) << p.x << ", " << p.y;
    }
    tap(Vec2(900, 240));  // beside the 800-unit panel
    EXPECT_EQ(probe->touches, 1);

    panel->getList()->setContentOffset(Vec2(0, -360));  // entry 1 now lies under the title bar
    lines.clear();
    tap(Vec2(300, 440));
    EXPECT_EQ(storePages(1), 0);
    tap(Vec2(300, 360));
    EXPECT_EQ(storePages(2), 1);
}

// With store pages the entries are buttons; where the host has none (a browser page) the list shows
// the same games, icons and descriptions, and nothing in it answers a tap: no dead links. The Close
// button works either way.
TEST_F(MoreGamesTest, entriesAreStoreLinksOnlyWhereTheHostHasAStore)
{
    const struct {
        bool stores;
        int buttons, pictures, pagesOpened;
    } cases[] = {{true, 10, 2 * 10 + 2, 5}, {false, 0, 3 * 10 + 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stores ? "with a store" : "without a store");
        host.stores = c.stores;
        LayerMoreGames* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        int buttons = 0, pictures = 0;
        for (Node* n : panel->getList()->getContainer()->getChildren()) {
            if (dynamic_cast<Menu*>(n)) ++buttons;
            else if (auto* sprite = dynamic_cast<Sprite*>(n); sprite && sprite->getTexture()) ++pictures;
        }
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(pictures, c.pictures);
        lines.clear();
        for (int n = 1; n <= 5; ++n) tap(entry(n));
        EXPECT_EQ(linesNaming("host call showMoreGames"), c.pagesOpened) << allLines();
        tap(Vec2(760, 440));
        EXPECT_EQ(owner->closes, 1);
    }
}

TEST_F(MoreGamesTest, panelWithoutItsFramePicturesCannotBeMade)
{
    for (const char* missing : {"exit/bgbg.png", "exit/topmenubg.png", "exit/closebtn1.png", "exit/closebtn2.png"}) {
        SCOPED_TRACE(missing);
        writeOverlayPictures();
        std::filesystem::remove(dir + "/" + missing);
        TextureCache::getInstance()->removeAllTextures();
        lines.clear();
        EXPECT_EQ(LayerMoreGames::create(1), nullptr);
        EXPECT_EQ(linesNaming(std::string("picture \"") + missing + "\" is missing"), 1) << allLines();
        EXPECT_EQ(linesNaming("the panel cannot be made"), 1);
    }
    // The entries' own pictures are not vital: a missing icon leaves a gap, not a broken panel.
    writeOverlayPictures();
    std::filesystem::remove(dir + "/exit/icon4.png");
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_NE(LayerMoreGames::create(1), nullptr);
}

} // namespace
