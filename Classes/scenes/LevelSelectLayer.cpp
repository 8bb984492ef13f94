/*
 * Lays out the level buttons of one theme page and starts the level that is pressed. init() takes
 * the page and the highest open level from the profile, and addLevelButton() makes either a lock
 * or a starred, numbered button for each level of the page. The level number travels as the
 * button's tag: levelgo() reads it back and writes the level and its theme to the profile before
 * it asks SceneFlow for the game. Nothing here refreshes the grid, so new stars need a new layer.
 */
#include "Classes/scenes/LevelSelectLayer.h"

#include "Classes/host/KivBridge.h"
#include "Classes/profile/BonusLevels.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/profile/SoundEffect.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenParts.h"
#include "Classes/ui/MenuButton.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/ui/KivNumber5.h"

#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <string>
#include <cstdio>

using namespace engine;

namespace {
constexpr int kLevelsPerTheme = 10;
constexpr int kColumns = 5;
const float kColumnX[kColumns] = {220, 430, 640, 850, 1060};
const float kRowY[2] = {425, 225};
const Color3B kPressedTint(200, 200, 200);
} // namespace

LevelSelectLayer* LevelSelectLayer::create()
{
    auto* l = new LevelSelectLayer;
    return autoreleased(l, l->init());
}

Scene* LevelSelectLayer::scene()
{
    Scene* s = Scene::create();
    if (LevelSelectLayer* l = create()) s->addChild(l);
    return s;
}

// Ten levels to a theme, counted from 1: theme 3 starts at 10 * 2 + 1 = 21, and lastLevelOf(3) is
// 30. The bonus page takes its range from the bonus constants instead.
int LevelSelectLayer::firstLevelOf(int theme)
{
    return theme == bonus::kPage ? bonus::kFirstLevel : kLevelsPerTheme * (theme - 1) + 1;
}

int LevelSelectLayer::lastLevelOf(int theme)
{
    return theme == bonus::kPage ? bonus::kLastLevel : kLevelsPerTheme * theme;
}

// Fills a row from left to right, then the lower one: i = 7 gives column 2 of row 1, (640, 225).
// The row wraps after two, so i = 10 would land on button 0; a page can hold ten levels at most.
Vec2 LevelSelectLayer::buttonPosition(int i) { return Vec2(kColumnX[i % kColumns], kRowY[(i / kColumns) % 2]); }

bool LevelSelectLayer::init()
{
    if (!Layer::init()) return false;
    screenparts::addPageBackground(this, 0);
    screenparts::addDimmingSheet(this, 1);
    Sprite* title = Sprite::createWithSpriteFrameName("jklselectlevel.png");
    title->setPosition(640, 590);
    addChild(title, 2);
    // The stars shown are the difficulty's own.
    Sprite* difficulty = Sprite::createWithSpriteFrameName(std::string("diff") + difficultyName(sharedKivUserDefaultManager()->difficulty) + ".png");
    difficulty->setPosition(1150, 660);
    addChild(difficulty, 2);

    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    int theme = profile->currentTheme;
    // The page number comes from the stored profile, so it is checked before level numbers are
    // made from it. Only the local value falls back to 1; the profile keeps what it had.
    if (theme < 1 || theme > bonus::kPage) {
        log("LevelSelectLayer: theme %d has no levels, showing theme 1", theme);
        theme = 1;
    }
    // The highest level open to the player. With 13, the second theme shows 11 to 13 as buttons
    // and 14 to 20 as locks.
    const int smallLevel = profile->getSmallLevel();
    for (int level = firstLevelOf(theme); level <= lastLevelOf(theme); ++level)
        addLevelButton(level, smallLevel, buttonPosition(level - firstLevelOf(theme)));
    // The focus starts on the page's first level (open: its page could be chosen), never on a lock.
    focusStartsOn(dynamic_cast<Menu*>(getChildByTag(firstLevelOf(theme))));

    MenuItemSprite* back = screenparts::spriteItem("jklbackbtn1.png", "jklbackbtn2.png",
                                                   [this](Ref* sender) { menuBackCallback(sender); });
    addChild(screenparts::menuOf(back, Vec2(640, 60)), 5);

    KivBridge::showBanner();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void LevelSelectLayer::addLevelButton(int level, int smallLevel, Vec2 position)
{
    if (level > smallLevel) {
        MenuItemSprite* lock = screenparts::spriteItem("jkllevel_lock.png", "jkllevel_lock.png",
                                                       [this](Ref* sender) { levelclock(sender); }, kPressedTint);
        lock->setTag(level);
        addChild(screenparts::menuOf(lock, position), kButtonOrder);
        return;
    }
    // Stars are stored under the theme a level is played with.
    const int stars = sharedKivUserDefaultManager()->getStarsNumber(themeOfLevel(level), level);
    char picture[32];
    // The clamp keeps the name to the four star pictures, 0 to 3, whatever number is stored.
    std::snprintf(picture, sizeof picture, "jkllevel_star%d.png", std::clamp(stars, 0, 3));
    MenuItemSprite* item = screenparts::spriteItem(picture, picture,
                                                   [this](Ref* sender) { levelgo(sender); }, kPressedTint);
    item->setTag(level);
    Menu* menu = screenparts::menuOf(item, position);
    // The tag on the menu is for init(), which looks up the page's first level by it; the tag on
    // the item is for levelgo(). A lock's menu is given none, so that lookup cannot pick a lock.
    menu->setTag(level);
    addChild(menu, kButtonOrder);

    if (KivNumber5* number = KivNumber5::create(level, 32)) {
        // Two digits start further left than one, to stay in the middle of the button. In the
        // column at x 430, level 7 is placed at 412 and level 12 at 394.
        number->setPosition(position + Vec2(level > 9 ? -36.0f : -18.0f, -20));
        addChild(number, kNumberOrder);
    }
}

void LevelSelectLayer::levelgo(Ref* sender)
{
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item || SceneFlow::isChanging()) return;
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // go() is passed no level, so the profile carries the choice and must be filled in first.
    profile->currentLevel = item->getTag();
    profile->currentTheme = themeOfLevel(item->getTag());  // the bonus levels play in the fourth theme
    playButtonSound();
    // When the change does not start, the button and the back key stay live and the player can try
    // again.
    if (!SceneFlow::go(Screen::Game, kGoFade)) return;
    // A second touch while the game fades in does nothing.
    item->setEnabled(false);
    setKeypadEnabled(false);
}

void LevelSelectLayer::levelclock(Ref*) { playSoundEffect("sound/ydlevelclocksnd.mp3"); }

void LevelSelectLayer::menuBackCallback(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    SceneFlow::go(Screen::ThemeSelect, kBackFade);
}

void LevelSelectLayer::keyBackClicked() { menuBackCallback(nullptr); }
