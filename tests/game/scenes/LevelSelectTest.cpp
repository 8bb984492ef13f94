// The level grid: which levels of the theme are locked, which star picture each unlocked level
// shows and where its number stands, what a locked level does, and the bonus page's levels.
#include "Classes/scenes/LevelSelectLayer.h"
#include "Classes/ui/KivNumber5.h"
#include "game/scenes/MenuScreensFixture.h"

#include "engine/nodes/Menu.h"

#include <map>

using namespace engine;

namespace {

// One button of the level grid as buttons() reads it off the layer. A test opens the screen with
// open(), collects these by level and checks them; the defaults of the last two fields remain when
// no number display matches, as on a lock.
struct Button {
    std::string picture;   // "lock" or "star0".."star3"
    Vec2 position;
    Vec2 number{-1, -1};   // where its number display stands, (-1, -1) without one
    int numberShown = -1;
};

class LevelSelectTest : public MenuScreensFixture {
protected:
    // Shows the grid for page `theme` with levels unlocked up to `smallLevel`. Stars and
    // difficulty saved before the call must come back through UserDefault, because the profile
    // manager is purged here; a manager pointer fetched earlier should not be used afterwards.
    LevelSelectLayer* open(int theme, int smallLevel)
    {
        KivUserDefaultManager::purgeKivUserDefaultManager();
        // Written after the purge and before the next sharedKivUserDefaultManager() call, so the
        // new manager starts from this value.
        UserDefault::getInstance()->setIntegerForKey("smallnum", smallLevel);
        sharedKivUserDefaultManager()->currentTheme = theme;
        show(Screen::LevelSelect);
        auto* l = layerOnStage<LevelSelectLayer>();
        // ASSERT_NE needs a void function, so this only records the failure and each test asserts
        // the returned pointer itself.
        EXPECT_NE(l, nullptr);
        // Sounds made while opening are dropped, so later counts cover only the test's own
        // presses.
        audio->clearCalls();
        return l;
    }

    // The grid's buttons by level (the items' tags), with the picture each shows.
    static std::map<int, Button> buttons(LevelSelectLayer* l)
    {
        // Pictures are recognised by sprite frame pointer: a button shows "lock" or "starN" when
        // its sprite uses the very frame the cache holds under that name.
        std::map<const SpriteFrame*, std::string> names;
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        names[frames->spriteFrameByName("jkllevel_lock.png")] = "lock";
        for (int n = 0; n <= 3; ++n) names[frames->spriteFrameByName(numbered("jkllevel_star%d.png", n))] = numbered("star%d", n);
        std::map<int, Button> out;
        std::vector<KivNumber5*> numbers;
        for (Node* c : l->getChildren()) {
            if (auto* n = dynamic_cast<KivNumber5*>(c)) numbers.push_back(n);
            auto* menu = dynamic_cast<Menu*>(c);
            // Each level button sits alone in its own menu, which is why the position is taken
            // from the menu and not from the item.
            if (!menu || menu->getChildrenCount() != 1) continue;
            auto* item = dynamic_cast<MenuItemSprite*>(menu->getChildren()[0]);
            auto* normal = item ? dynamic_cast<Sprite*>(item->getNormalImage()) : nullptr;
            // Single-item menus with another picture are passed over here, so they don't count
            // towards the grid's size.
            if (!normal || !names.count(normal->displayFrame())) continue;
            out[item->getTag()] = {names[normal->displayFrame()], menu->getPosition()};
        }
        // Numbers are separate children of the layer, tied to a button only by their value. They
        // are joined after the loop because the assignment to out[tag] would overwrite a number
        // stored earlier. A number without a button would add an entry and upset the size checks.
        for (KivNumber5* n : numbers) {
            Button& b = out[n->getCurrentNumber()];
            b.number = n->getPosition();
            b.numberShown = n->getCurrentNumber();
        }
        return out;
    }
};

TEST_F(LevelSelectTest, aFirstRunOpensLevelOneOnlyWithNoStars)
{
    LevelSelectLayer* l = open(1, 1);
    ASSERT_NE(l, nullptr);
    const auto grid = buttons(l);
    ASSERT_EQ(grid.size(), 10u);
    EXPECT_EQ(grid.at(1).picture, "star0");
    EXPECT_EQ(grid.at(1).numberShown, 1);
    EXPECT_EQ(grid.at(1).position, Vec2(220, 425));
    EXPECT_EQ(grid.at(1).number, Vec2(220 - 18, 425 - 20));
    for (int level = 2; level <= 10; ++level) {
        EXPECT_EQ(grid.at(level).picture, "lock") << level;
        EXPECT_EQ(grid.at(level).numberShown, -1) << "a lock has no number";
    }
    // Five columns 210 apart from x 220, in rows at y 425 and 225: level 10 is the fifth of the
    // second row, 220 + 4 * 210 = 1060.
    EXPECT_EQ(grid.at(6).position, Vec2(220, 225));
    EXPECT_EQ(grid.at(10).position, Vec2(1060, 225));
}

TEST_F(LevelSelectTest, starsOfEachLevelFromItsThemeAndTwoDigitNumbersShiftedLeft)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->saveStarsNumber(1, 4, 3);
    profile->saveStarsNumber(1, 9, 2);
    profile->saveStarsNumber(2, 4, 1);  // another theme's key: not level 4 of theme 1
    profile->saveStarsNumber(1, 10, 1);
    LevelSelectLayer* l = open(1, 10);
    ASSERT_NE(l, nullptr);
    const auto grid = buttons(l);
    EXPECT_EQ(grid.at(4).picture, "star3");
    EXPECT_EQ(grid.at(4).position, Vec2(850, 425));
    EXPECT_EQ(grid.at(9).picture, "star2");
    EXPECT_EQ(grid.at(10).picture, "star1");
    EXPECT_EQ(grid.at(3).picture, "star0");
    EXPECT_EQ(grid.at(9).number.x - grid.at(9).position.x, -18);
    // Twice the one-digit shift of 18.
    EXPECT_EQ(grid.at(10).number.x - grid.at(10).position.x, -36);
}

// The grid shows the current difficulty's stars; a win at any difficulty opens the next level.
TEST_F(LevelSelectTest, theStarsShownAreTheCurrentDifficultys)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->saveStarsNumber(1, 1, 3);  // Normal
    const struct {
        Difficulty d;
        const char* level1;
    } cases[] = {{Difficulty::Relaxed, "star1"}, {Difficulty::Normal, "star3"}, {Difficulty::Hard, "star0"}};
    // From here the manager is fetched anew each time, since open() purges it on every pass.
    sharedKivUserDefaultManager()->saveDifficulty(Difficulty::Relaxed);
    sharedKivUserDefaultManager()->saveStarsNumber(1, 1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(difficultyName(c.d));
        sharedKivUserDefaultManager()->saveDifficulty(c.d);
        LevelSelectLayer* l = open(1, 2);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(buttons(l).at(1).picture, c.level1);
        EXPECT_EQ(buttons(l).at(2).picture, "star0") << "open at every difficulty";
    }
}

TEST_F(LevelSelectTest, aThemeAboveTheReachedLevelIsAllLocked)
{
    // Saved stars must not show through: level 13 has three, yet with 10 reached it is still a
    // lock.
    sharedKivUserDefaultManager()->saveStarsNumber(2, 13, 3);
    LevelSelectLayer* l = open(2, 10);
    ASSERT_NE(l, nullptr);
    const auto grid = buttons(l);
    ASSERT_EQ(grid.size(), 10u);
    for (int level = 11; level <= 20; ++level) EXPECT_EQ(grid.at(level).picture, "lock") << level;
}

TEST_F(LevelSelectTest, aLockedLevelOnlyAnswersWithItsSound)
{
    LevelSelectLayer* l = open(1, 3);
    ASSERT_NE(l, nullptr);
    tap(Vec2(850, 425));  // level 4
    EXPECT_EQ(effectsPlayed("sound/ydlevelclocksnd.mp3"), 1);
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(SceneFlow::isChanging());
    // Nothing here sets currentLevel; 3 matches the reached level given to open(), and starting
    // the tapped level would have made it 4.
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 3) << "the level to resume is unchanged";
    // One second of frames, longer than the 0.8 s fade into a level, so a delayed scene change
    // would be noticed.
    step(60);
    EXPECT_EQ(layerOnStage<LevelSelectLayer>(), l);
}

TEST_F(LevelSelectTest, theBonusPageHoldsLevelsFortyOneToFortyEightWithTheFourthThemesStars)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // The bonus page is theme 5, but its stars are stored under theme 4.
    profile->saveStarsNumber(4, 42, 2);
    LevelSelectLayer* l = open(5, 43);
    ASSERT_NE(l, nullptr);
    const auto grid = buttons(l);
    ASSERT_EQ(grid.size(), 8u);
    // The map is sorted by level, so eight entries running from 41 to 48 leave no gap.
    EXPECT_EQ(grid.begin()->first, 41);
    EXPECT_EQ(grid.rbegin()->first, 48);
    EXPECT_EQ(grid.at(41).picture, "star0");
    EXPECT_EQ(grid.at(41).position, Vec2(220, 425));
    EXPECT_EQ(grid.at(42).picture, "star2");
    EXPECT_EQ(grid.at(43).picture, "star0");
    EXPECT_EQ(grid.at(43).numberShown, 43);
    for (int level = 44; level <= 48; ++level) EXPECT_EQ(grid.at(level).picture, "lock") << level;
    // Places count from the page's first level: 46 is the sixth button and opens the second row.
    EXPECT_EQ(grid.at(46).position, Vec2(220, 225));
    EXPECT_EQ(grid.at(48).position, Vec2(640, 225));
}

} // namespace
