// The theme selection: the page on entry, swipes and arrows with their bounds, the tap on the card
// (locked or not, only inside the card), the lock pictures by the highest selectable level, the
// guard while a page slides, and the bonus page that appears once level 41 is reached.
#include "Classes/scenes/LayerThemeSelect.h"
#include "Classes/scenes/MyLevelsCard.h"
#include "Classes/scenes/SubjectItem.h"
#include "Classes/scenes/LayerEditor.h"
#include "Classes/ui/TextEntry.h"
#include "Classes/ui/TextLine.h"
#include "game/scenes/MenuScreensFixture.h"
#include "game/support/RecordingHostBridge.h"
#include "game/ui/TextEntryFrames.h"

#include "engine/input/InputQueue.h"

#include <fstream>

using namespace engine;

namespace {

class ThemeSelectTest : public MenuScreensFixture {
protected:
    void SetUp() override
    {
        MenuScreensFixture::SetUp();
        addTextEntryFrames(&addFrame);
    }
    // The screen built on `page` with "theme" and "smallnum" as given, entered.
    LayerThemeSelect* open(int page, int theme = 4, int smallLevel = 31)
    {
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        profile->saveTheme(theme);
        profile->saveSmallLevel(smallLevel);
        profile->currentTheme = page;
        show(Screen::ThemeSelect);
        auto* s = layerOnStage<LayerThemeSelect>();
        EXPECT_NE(s, nullptr);
        audio->clearCalls();
        return s;
    }
    static void swipe(float fromX, float toX, float y = 340)
    {
        TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
        td->touchBegan(1, Vec2(fromX, y));
        td->touchMoved(1, Vec2((fromX + toX) / 2, y));
        td->touchMoved(1, Vec2(toX, y));
        td->touchEnded(1, Vec2(toX, y));
    }
    static float offsetX(LayerThemeSelect* s) { return s->getScrollView()->getContentOffset().x; }
    static SubjectItem* card(LayerThemeSelect* s, int page)
    {
        return dynamic_cast<SubjectItem*>(s->getScrollView()->getContainer()->getChildByTag(page));
    }
    int slideSounds() const { return effectsPlayed("sound/ydfontinsnd.mp3"); }
    int lockSounds() const { return effectsPlayed("sound/ydlevelclocksnd.mp3"); }
};

TEST_F(ThemeSelectTest, opensOnTheProfilesThemeWithItsDotLit)
{
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        LayerThemeSelect* s = open(page);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(offsetX(s), -1280.0f * float(page - 1)) << "no animation on entry";
        EXPECT_FALSE(s->isSliding());
        EXPECT_EQ(s->pageCount(), 4);
        // The dots stand 75 apart, and the middle of the row is 642.5 and not 640: (530 + 755) /
        // 2.
        const float dotX[] = {640 - 110, 640 - 35, 640 + 40, 640 + 115};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s->dotPoint(i), Vec2(dotX[i], 150));
        EXPECT_EQ(s->getWhitePoint()->getPosition(), s->dotPoint(page - 1));
    }
}

TEST_F(ThemeSelectTest, swipesAndArrowsMoveOnePageWithinTheFour)
{
    const struct {
        const char* what;
        int from;
        void (*move)(LayerThemeSelect*);
        int to;
    } cases[] = {
        {"swipe left", 2, [](LayerThemeSelect*) { swipe(900, 600); }, 3},
        {"swipe right", 2, [](LayerThemeSelect*) { swipe(600, 900); }, 1},
        {"swipe left on the last page", 4, [](LayerThemeSelect*) { swipe(900, 600); }, 4},
        {"swipe right on the first page", 1, [](LayerThemeSelect*) { swipe(600, 900); }, 1},
        {"left arrow: the next page", 1, [](LayerThemeSelect*) { tap(Vec2(220, 340)); }, 2},
        {"right arrow: the page before", 3, [](LayerThemeSelect*) { tap(Vec2(1060, 340)); }, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        LayerThemeSelect* s = open(k.from);
        ASSERT_NE(s, nullptr);
        k.move(s);
        // The rows at the bounds count too: a swipe past the first or last page still plays the
        // sound once and slides back to the same page.
        EXPECT_EQ(slideSounds(), 1);
        // Theme, profile and lit dot are checked before any time is stepped: they change with the
        // touch, and only the content offset follows during the slide.
        EXPECT_EQ(s->getCurrentTheme(), k.to);
        EXPECT_EQ(sharedKivUserDefaultManager()->currentTheme, k.to);
        EXPECT_EQ(s->getWhitePoint()->getPosition(), s->dotPoint(k.to - 1));
        stepSeconds(0.3f);
        EXPECT_FLOAT_EQ(offsetX(s), -1280.0f * float(k.to - 1)) << "slid (back) to the page";
        EXPECT_FALSE(SceneFlow::isChanging());
    }
}

TEST_F(ThemeSelectTest, shortDragsAreNeitherTapsNorSwipes)
{
    LayerThemeSelect* s = open(2);
    ASSERT_NE(s, nullptr);
    // The content follows the finger from -1280 to -1298 and stays there on release, since a drag
    // of this length starts no slide.
    swipe(640, 622);  // 18 across: not a tap, not a swipe
    EXPECT_EQ(s->getCurrentTheme(), 2);
    EXPECT_EQ(slideSounds(), 0);
    EXPECT_FLOAT_EQ(offsetX(s), -1280.0f - 18) << "left where the drag left it";
    step(30);
    EXPECT_FALSE(SceneFlow::isChanging());
}

TEST_F(ThemeSelectTest, cardTapsOpenOnlyUnlockedThemesAndOnlyOnTheCard)
{
    // The touch points bracket the card's edges around its centre (640, 340): 210 to the left and
    // 140 below still hits, while 290 to the left or 160 above misses.
    const struct {
        const char* what;
        int page, storedTheme;
        Vec2 at;
        bool opens;
        int lockSounds;
    } cases[] = {
        {"theme 3 with theme 2 stored", 3, 2, {640, 340}, false, 1},
        {"theme 2 with theme 2 stored", 2, 2, {640, 340}, true, 0},
        {"card corner", 1, 1, {430, 200}, true, 0},
        {"between the arrow and the card", 1, 1, {350, 340}, false, 0},
        {"above the card", 1, 1, {640, 500}, false, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // At level 30 theme 3 shows no lock picture, as the lock table in the next test has it,
        // yet the first row's tap is refused. The tap therefore goes by the stored theme, and the
        // picture by the level.
        LayerThemeSelect* s = open(k.page, k.storedTheme, 30);
        ASSERT_NE(s, nullptr);
        tap(k.at);
        EXPECT_EQ(SceneFlow::isChanging(), k.opens);
        EXPECT_EQ(lockSounds(), k.lockSounds);
        // The click belongs to a tap that opens. A locked card plays the lock sound in its place,
        // and a tap beside the card plays neither.
        EXPECT_EQ(clicks(), k.opens ? 1 : 0);
    }
}

TEST_F(ThemeSelectTest, cardsShowTheirLocksUntilTheirThemesLevelsAreReached)
{
    // Theme t loses its lock at level 10 * (t - 1) + 1, and the rows sit on both sides of each
    // step: 10 and 11 for theme 2, 20 and 21 for theme 3, 30 and 31 for theme 4.
    const struct {
        int smallLevel;
        bool locked[4];
    } cases[] = {
        {1, {false, true, true, true}},    {10, {false, true, true, true}},  {11, {false, false, true, true}},
        {20, {false, false, true, true}},  {21, {false, false, false, true}}, {30, {false, false, false, true}},
        {31, {false, false, false, false}}, {40, {false, false, false, false}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.smallLevel);
        // Dropping the manager and writing the key directly makes the next manager read this row's
        // level from the store, not keep the one left in memory by the row before.
        KivUserDefaultManager::purgeKivUserDefaultManager();
        UserDefault::getInstance()->setIntegerForKey("smallnum", k.smallLevel);
        LayerThemeSelect* s = open(1, 1, k.smallLevel);
        ASSERT_NE(s, nullptr);
        for (int t = 1; t <= 4; ++t) {
            SubjectItem* c = card(s, t);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->isLocked(), k.locked[t - 1]) << "theme " << t;
            // A locked card hides its plain picture under the lock picture.
            auto* plain = static_cast<Sprite*>(c->getChildren()[0]);
            // The plain picture has to stay the card's first child, as it is fetched by index. The
            // lock picture is the second child and exists only on a locked card.
            EXPECT_EQ(plain->isVisible(), !k.locked[t - 1]);
            EXPECT_EQ(c->getChildrenCount(), k.locked[t - 1] ? 2u : 1u);
            // Cards sit at the middle of their pages: theme 1 at x = 640, theme 2 at 1920.
            EXPECT_EQ(c->getPosition(), Vec2(1280.0f * (float(t) - 0.5f), 340));
        }
    }
}

TEST_F(ThemeSelectTest, whileAPageSlidesTheCardAndTheArrowsDoNotAnswer)
{
    LayerThemeSelect* s = open(1);
    ASSERT_NE(s, nullptr);
    tap(Vec2(220, 340));  // on to page 2
    ASSERT_TRUE(s->isSliding());
    tap(Vec2(640, 340));  // the card going past
    tap(Vec2(220, 340));
    swipe(900, 600);
    EXPECT_FALSE(SceneFlow::isChanging());
    EXPECT_EQ(s->getCurrentTheme(), 2);
    // The one sound is that of the first arrow tap. The card tap, the second arrow tap and the
    // swipe were dropped, not kept for later, as the page is still 2 after them.
    EXPECT_EQ(slideSounds(), 1);
    stepSeconds(0.3f);
    EXPECT_FALSE(s->isSliding());
    tap(Vec2(640, 340));
    EXPECT_TRUE(SceneFlow::isChanging()) << "answers again once in place";
}

TEST_F(ThemeSelectTest, aFifthBonusPageAppearsOnceLevelFortyOneIsReached)
{
    LayerThemeSelect* before = open(4, 4, 40);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->pageCount(), 4);
    EXPECT_EQ(card(before, 5), nullptr);
    // With four pages, page 4 is still the last one at level 40, so the swipe has nowhere to go.
    swipe(900, 600);
    EXPECT_EQ(before->getCurrentTheme(), 4);

    LayerThemeSelect* s = open(4, 4, 41);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pageCount(), 5);
    SubjectItem* bonus = card(s, 5);
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(bonus->isLocked());
    EXPECT_EQ(bonus->getPosition(), Vec2(1280.0f * 4.5f, 340));
    // Five dots 75 apart around the four dots' centre.
    const float dotX[] = {640 - 147.5f, 640 - 72.5f, 640 + 2.5f, 640 + 77.5f, 640 + 152.5f};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s->dotPoint(i), Vec2(dotX[i], 150));
    swipe(900, 600);
    EXPECT_EQ(s->getCurrentTheme(), 5);
    EXPECT_EQ(s->getWhitePoint()->getPosition(), s->dotPoint(4));
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(offsetX(s), -1280.0f * 4);
    swipe(900, 600);
    EXPECT_EQ(s->getCurrentTheme(), 5) << "the last page";
    stepSeconds(0.3f);
    tap(Vec2(640, 340));
    // The stored theme is 4, so the rule that refuses theme 3 with theme 2 stored would refuse
    // page 5 as well. The bonus card is exempt from it.
    EXPECT_TRUE(SceneFlow::isChanging()) << "the bonus card is never locked";
    EXPECT_EQ(sharedKivUserDefaultManager()->currentTheme, 5);
}

// The player's own levels get a last page once the data folder holds one: a tap on a level's tile
// plays it in the file level's slot in its theme, a damaged file's tile only sounds the lock, and a
// tap beside the tiles does nothing.
TEST_F(ThemeSelectTest, aLastPageOfThePlayersOwnLevelsPlaysTheTileTapped)
{
    const MyLevels folder(MyLevels::defaultFolder());
    std::string file, error;
    ASSERT_TRUE(folder.add(builtInLevelFile(53), file, error)) << error;  // "level-53.level", theme 4
    ASSERT_TRUE(folder.add(builtInLevelFile(12), file, error)) << error;  // "level-12.level", theme 2
    std::ofstream(folder.folder() + "/a-broken.level") << "<level";

    LayerThemeSelect* s = open(4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pageCount(), 5);
    EXPECT_EQ(s->myLevelsPage(), 5);
    MyLevelsCard* card = s->getMyLevelsCard();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->levels().size(), 3u);
    EXPECT_TRUE(card->levels()[0].damaged);
    swipe(900, 600);
    stepSeconds(0.3f);
    EXPECT_EQ(s->getCurrentTheme(), 5);
    // Tile centres on the screen: the card stands centred at (640, 340).
    auto onScreen = [card](int i) {
        return card->tileCentre(i) + Vec2(640, 340) - Vec2(card->getContentSize().width / 2, card->getContentSize().height / 2);
    };

    tap(onScreen(0));
    EXPECT_EQ(lockSounds(), 1);
    tap(onScreen(0) + Vec2(125, 0));  // between two tiles
    EXPECT_FALSE(SceneFlow::isChanging());

    tap(onScreen(2));  // level-53.level
    EXPECT_TRUE(SceneFlow::isChanging());
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    EXPECT_EQ(profile->currentLevel, kFileLevel);
    EXPECT_EQ(profile->currentTheme, 4);
    EXPECT_EQ(levelRow(kFileLevel).controlPointCount, levelRow(53).controlPointCount);
    EXPECT_EQ(levelRow(kFileLevel).secondControlPointCount, levelRow(53).secondControlPointCount);
}

// Copy makes a second file at once; delete asks first, and only the tick deletes (the cross and the
// back key keep the level). The screen is built again on the page after a change, without the page
// once the last level has gone.
TEST_F(ThemeSelectTest, ThePlayersOwnLevelsAreCopiedAndDeletedAfterAsking)
{
    const MyLevels folder(MyLevels::defaultFolder());
    std::string file, error;
    ASSERT_TRUE(folder.add(builtInLevelFile(12), file, error)) << error;
    auto shown = [this] {
        LayerThemeSelect* s = layerOnStage<LayerThemeSelect>();
        EXPECT_NE(s, nullptr);
        return s;
    };
    auto press = [&](Vec2 inCard) {
        MyLevelsCard* card = shown()->getMyLevelsCard();
        tap(inCard + Vec2(640, 340) - Vec2(card->getContentSize().width / 2, card->getContentSize().height / 2));
    };
    LayerThemeSelect* s = open(5);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->getCurrentTheme(), 5);

    press(s->getMyLevelsCard()->copyButton(0));
    stepSeconds(0.2f);
    ASSERT_EQ(shown()->getMyLevelsCard()->levels().size(), 2u) << "built again with the copy";
    EXPECT_EQ(shown()->getCurrentTheme(), 5);
    EXPECT_EQ(shown()->getMyLevelsCard()->levels()[0].level.name, "Level 12 copy") << "level-12-copy.level comes first";

    MyLevelsCard* card = shown()->getMyLevelsCard();
    press(card->deleteButton(0));
    EXPECT_TRUE(card->isAsking());
    press(card->tileCentre(1));  // under the panel: not played
    EXPECT_FALSE(SceneFlow::isChanging());
    press(card->cancelButton());
    EXPECT_FALSE(card->isAsking());
    press(card->deleteButton(0));
    backKey();
    EXPECT_FALSE(card->isAsking());
    EXPECT_TRUE(layerOnStage<LayerThemeSelect>()) << "back closed the panel, not the screen";
    EXPECT_EQ(folder.list().size(), 2u);

    press(card->deleteButton(0));
    press(card->confirmButton());
    stepSeconds(0.2f);
    ASSERT_EQ(folder.list().size(), 1u);
    EXPECT_EQ(folder.list()[0].file, "level-12.level");
    ASSERT_EQ(shown()->getMyLevelsCard()->levels().size(), 1u);

    press(shown()->getMyLevelsCard()->deleteButton(0));
    press(shown()->getMyLevelsCard()->confirmButton());
    stepSeconds(0.2f);
    EXPECT_TRUE(folder.list().empty());
    EXPECT_EQ(shown()->myLevelsPage(), 0) << "no page for an empty folder";
    EXPECT_EQ(shown()->getCurrentTheme(), 4);
}

TEST_F(ThemeSelectTest, aPageOutsideTheScreensPagesOpensTheNearestOne)
{
    const struct {
        // The upper bound depends on the level: page 5 falls back to 4 at level 40, where there is
        // no bonus page, while page 9 at level 45 stops at 5. Page 0 is raised to 1.
        int page, smallLevel, shown;
    } cases[] = {{5, 40, 4}, {0, 1, 1}, {9, 45, 5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.page);
        LayerThemeSelect* s = open(k.page, 4, k.smallLevel);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getCurrentTheme(), k.shown);
        EXPECT_FLOAT_EQ(offsetX(s), -1280.0f * float(k.shown - 1));
    }
}

// The my-levels page of the screen on stage, its card and where a point of the card is on screen.
class MyLevelsPageTest : public ThemeSelectTest {
protected:
    // `count` levels in the folder: built-in levels 1, 2, ... as theirs ("level-1.level", ...).
    void addLevels(int count)
    {
        const MyLevels folder(MyLevels::defaultFolder());
        for (int level = 1; level <= count; ++level) {
            std::string file, error;
            ASSERT_TRUE(folder.add(builtInLevelFile(level), file, error)) << error;
        }
    }
    LayerThemeSelect* shown()
    {
        LayerThemeSelect* s = layerOnStage<LayerThemeSelect>();
        EXPECT_NE(s, nullptr);
        return s;
    }
    MyLevelsCard* card() { return shown() ? shown()->getMyLevelsCard() : nullptr; }
    Vec2 onScreen(Vec2 inCard)
    {
        return inCard + Vec2(640, 340) - Vec2(card()->getContentSize().width / 2, card()->getContentSize().height / 2);
    }
    void press(Vec2 inCard) { tap(onScreen(inCard)); }
    std::vector<std::string> shownFiles()
    {
        std::vector<std::string> files;
        for (int i = 0; i < card()->shownCount(); ++i) files.push_back(card()->shown(i)->file);
        return files;
    }
};

// Fourteen levels are three pages of six: the arrows beside the card, a swipe up or down and the
// wheel page through them and stop at the ends with the lock's sound; the theme page stays where it
// is, and the page shown is kept when the screen is built again after a change.
TEST_F(MyLevelsPageTest, MoreThanSixLevelsPageUpAndDown)
{
    addLevels(14);
    LayerThemeSelect* s = open(5);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->myLevelsPage(), 5);
    ASSERT_EQ(card()->levels().size(), 14u);
    EXPECT_EQ(card()->pageCount(), 3);
    EXPECT_EQ(shownFiles(), (std::vector<std::string>{"level-1.level", "level-10.level", "level-11.level", "level-12.level",
                                                     "level-13.level", "level-14.level"}));
    const struct {
        const char* what;
        std::function<void()> act;
        int page;
        int shownCount;
    } steps[] = {
        {"the next-page arrow", [&] { press(card()->nextPageButton()); }, 1, 6},
        {"a swipe up", [&] { drag(Vec2(640, 250), Vec2(650, 450)); }, 2, 2},
        {"the next-page arrow on the last page", [&] { press(card()->nextPageButton()); }, 2, 2},
        {"the wheel turned up", [&] { Director::getInstance()->getInputQueue()->wheel(Vec2(640, 340), 1), step(); }, 1, 6},
        {"a swipe down", [&] { drag(Vec2(640, 450), Vec2(630, 250)); }, 0, 6},
        {"the previous-page arrow on the first page", [&] { press(card()->previousPageButton()); }, 0, 6},
    };
    for (const auto& k : steps) {
        k.act();
        stepSeconds(0.3f);
        EXPECT_EQ(card()->page(), k.page) << k.what;
        EXPECT_EQ(card()->shownCount(), k.shownCount) << k.what;
        EXPECT_EQ(shown()->getCurrentTheme(), 5) << k.what;
        EXPECT_FLOAT_EQ(offsetX(shown()), -1280.0f * 4) << k.what << ": the theme page settles back";
    }
    EXPECT_EQ(lockSounds(), 2) << "the two presses past the ends";

    press(card()->nextPageButton());
    ASSERT_EQ(card()->page(), 1);
    EXPECT_EQ(card()->shown(0)->file, "level-2.level");
    press(card()->copyButton(0));
    stepSeconds(0.2f);
    ASSERT_EQ(card()->levels().size(), 15u) << "built again with the copy";
    EXPECT_EQ(card()->page(), 1) << "on the page it was on";
    EXPECT_EQ(card()->shown(0)->file, "level-2-copy.level");
}

// Rename opens the text entry on the level's name; typing on a keyboard and tapping its keys make
// the new name, Cancel or the back key keep the old one, OK renames the file and the screen shows
// it. A name that is only blanks is refused with the lock's sound and the entry stays open.
TEST_F(MyLevelsPageTest, ALevelIsRenamedThroughTheTextEntry)
{
    addLevels(2);
    LayerThemeSelect* s = open(5);
    ASSERT_NE(s, nullptr);
    press(card()->renameButton(1));  // "level-2.level"
    ASSERT_TRUE(shown()->isRenaming());
    TextEntry* entry = shown()->getTextEntry();
    EXPECT_EQ(entry->text(), "Level 2");
    backKey();
    EXPECT_FALSE(shown()->isRenaming());
    EXPECT_TRUE(layerOnStage<LayerThemeSelect>()) << "back closed the entry, not the screen";

    press(card()->renameButton(1));
    entry = shown()->getTextEntry();
    ASSERT_NE(entry, nullptr);
    InputQueue* input = Director::getInstance()->getInputQueue();
    for (int i = 0; i < 7; ++i) input->text(InputEvent::kTextErase);
    for (char c : std::string("   ")) input->text(char32_t(c));
    step();
    tap(TextEntry::okKey());
    EXPECT_EQ(lockSounds(), 1) << "blanks are no name";
    ASSERT_TRUE(shown()->isRenaming());
    for (int i = 0; i < 3; ++i) input->text(InputEvent::kTextErase);
    for (char c : std::string("Dune")) input->text(char32_t(c));
    step();
    tap(*entry->keyFor('s'));
    tap(*entry->keyFor('!'));  // not shown without Shift
    EXPECT_EQ(entry->text(), "Dunes");
    tap(TextEntry::okKey());
    stepSeconds(0.2f);

    const std::vector<MyLevel> list = MyLevels(MyLevels::defaultFolder()).list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].file, "dunes.level");
    EXPECT_EQ(list[0].level.name, "Dunes");
    EXPECT_EQ(list[1].file, "level-1.level");
    ASSERT_NE(card(), nullptr);
    EXPECT_FALSE(shown()->isRenaming());
    EXPECT_EQ(card()->shown(0)->level.name, "Dunes") << "the screen built again shows the new name";
    EXPECT_FALSE(Director::getInstance()->getKeypadDispatcher()->wantsText());
}

// Share hands the level's file to the host; Edit opens the editor on the level; a host with a file
// chooser gets an import button, also on a page with no level yet.
TEST_F(MyLevelsPageTest, ShareEditAndImportGoWhereTheyBelong)
{
    RecordingHostBridge host;
    addLevels(1);
    ASSERT_NE(open(5), nullptr);
    press(card()->importButton());
    EXPECT_EQ(host.count("importLevelFile"), 0) << "no import button where the host has no chooser";
    press(card()->shareButton(0));
    EXPECT_EQ(host.calls.back(), "shareLevelFile:" + MyLevels::defaultFolder() + "/level-1.level:Level 1");

    press(card()->editButton(0));
    stepSeconds(1.5f);
    LayerEditor* editor = layerOnStage<LayerEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->draft().level().mainPath, builtInLevelFile(1).mainPath) << "the editor holds the level";
    editor->chooseTool(LayerEditor::Tool::Shooter);
    tap(Vec2(500, 300));  // the shooter put there: a change, kept at once
    step();
    const std::vector<MyLevel> after = MyLevels(MyLevels::defaultFolder()).list();
    ASSERT_EQ(after.size(), 1u) << "edited in its own file, no copy made";
    EXPECT_EQ(after[0].file, "level-1.level");
    EXPECT_EQ(after[0].level.shooter.x, 500);

    std::string error;
    ASSERT_TRUE(MyLevels(MyLevels::defaultFolder()).remove("level-1.level", error)) << error;
    host.imports = true;
    ASSERT_NE(open(4), nullptr);
    ASSERT_EQ(shown()->myLevelsPage(), 5) << "the page is there to import into, levels or not";
    swipe(900, 600);
    stepSeconds(0.3f);
    ASSERT_EQ(shown()->getCurrentTheme(), 5);
    EXPECT_TRUE(card()->levels().empty());
    press(card()->importButton());
    EXPECT_EQ(host.count("importLevelFile"), 1);
}

// A draft short of points is no damaged file: its tile only sounds the lock and it has nothing to
// share, but Edit opens the editor on it, on its own file, to go on drawing.
TEST_F(MyLevelsPageTest, ADraftShortOfPointsOpensInTheEditorButDoesNotPlay)
{
    RecordingHostBridge host;
    LevelFile draft = builtInLevelFile(7);
    draft.name = "Sketch";
    draft.mainPath.resize(6);
    const MyLevels folder(MyLevels::defaultFolder());
    std::string file, error;
    ASSERT_TRUE(folder.add(draft, file, error)) << error;
    ASSERT_NE(open(5), nullptr);
    ASSERT_EQ(card()->levels().size(), 1u);
    EXPECT_TRUE(card()->levels()[0].draft);
    EXPECT_FALSE(card()->levels()[0].damaged);

    press(card()->tileCentre(0));
    EXPECT_EQ(lockSounds(), 1);
    EXPECT_FALSE(SceneFlow::isChanging()) << "a draft is not played";
    press(card()->shareButton(0));
    EXPECT_EQ(host.count("shareLevelFile"), 0);

    press(card()->editButton(0));
    stepSeconds(1.5f);
    LayerEditor* editor = layerOnStage<LayerEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->draft().level().mainPath, draft.mainPath) << "the editor holds the draft";
    EXPECT_EQ(editor->draft().level().name, "Sketch");
    editor->chooseTool(LayerEditor::Tool::Shooter);
    tap(Vec2(500, 300));
    step();
    const std::vector<MyLevel> after = MyLevels(MyLevels::defaultFolder()).list();
    ASSERT_EQ(after.size(), 1u) << "edited in its own file";
    EXPECT_EQ(after[0].file, "sketch.level");
    EXPECT_EQ(after[0].level.shooter.x, 500);
    EXPECT_TRUE(after[0].draft);
}

// A level file the player chose in the page's file chooser: added, and the screen built again on
// the levels page, the first of the player's levels now; a damaged one is refused with the lock and
// a notice that says why.
TEST_F(MyLevelsPageTest, AnImportedLevelShowsOnItsPage)
{
    ASSERT_NE(open(2), nullptr);
    EXPECT_EQ(shown()->myLevelsPage(), 0);
    std::string error;
    EXPECT_FALSE(LayerThemeSelect::importLevelFile("<level", error));
    EXPECT_EQ(lockSounds(), 1);
    EXPECT_FALSE(SceneFlow::isChanging());
    // The screen says why, on a notice that goes by itself; a second refusal takes its place.
    ASSERT_NE(shown()->notice(), nullptr);
    EXPECT_EQ(shown()->notice()->text(), "Not imported: " + error);
    EXPECT_EQ(error.rfind("line 1: not a level file", 0), 0u) << error;
    stepSeconds(LayerThemeSelect::kNoticeSeconds / 2);
    LayerThemeSelect::importRefused("the chosen file is over 64 KiB: not a level file");
    EXPECT_EQ(lockSounds(), 2);
    ASSERT_NE(shown()->notice(), nullptr);
    EXPECT_EQ(shown()->notice()->text(), "Not imported: the chosen file is over 64 KiB: not a level file");
    stepSeconds(LayerThemeSelect::kNoticeSeconds * 0.75f);
    EXPECT_NE(shown()->notice(), nullptr) << "the second notice has its own time";
    stepSeconds(LayerThemeSelect::kNoticeSeconds * 0.5f);
    EXPECT_EQ(shown()->notice(), nullptr);
    ASSERT_TRUE(LayerThemeSelect::importLevelFile(writeLevelFile(builtInLevelFile(20)), error)) << error;
    stepSeconds(0.2f);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(shown()->getCurrentTheme(), shown()->myLevelsPage());
    ASSERT_EQ(card()->levels().size(), 1u);
    EXPECT_EQ(card()->levels()[0].file, "level-20.level");
}

} // namespace
