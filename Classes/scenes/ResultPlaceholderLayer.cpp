/*
 * Shows a simple result page for a level that was won, failed or left, and leads on from it. The
 * three scene functions all go through sceneFor and create to init, which works out the level,
 * draws the page and picks the buttons by outcome. Retry and Next both end in startGame, which
 * plays whatever currentLevel holds, so a callback has to correct that value first. The Menu
 * button goes to PlaceholderLayer instead.
 */
#include "Classes/scenes/ResultPlaceholderLayer.h"

#include "Classes/scenes/GameLayer.h"
#include "Classes/host/KivBridge.h"
#include "Classes/ui/KivNumber.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/profile/SoundEffect.h"
#include "Classes/scenes/PlaceholderLayer.h"

#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/director/Transition.h"

using namespace engine;

namespace {

void playClick() { playSoundEffect("sound/btnsnd.mp3"); }

constexpr int kLastLevel = 48;

// Drawing orders: page, panel and captions; the digits over them; the buttons; the stars on top.
constexpr int kZPage = 0;
constexpr int kZDigits = 1;
// The gaps in these orders keep the groups apart: stars at 600 are drawn over buttons at 300 and
// digits at 1.
constexpr int kZButtons = 300;
constexpr int kZStars = 600;

// The theme follows the level, so the next level's pictures are its own theme's.
void startGame()
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Set before GameLayer::scene() runs, so the profile already holds the matching theme when the
    // scene is built.
    profile->currentTheme = themeOfLevel(profile->currentLevel);
    KivBridge::hideBanner();
    Director::getInstance()->replaceScene(TransitionFade::create(0.8f, GameLayer::scene()));
}

// One place per star, filled from the left; the middle one sits slightly higher.
const Vec2 kStarPositions[3] = {{501, 385}, {638, 398}, {781, 383}};

} // namespace

ResultPlaceholderLayer* ResultPlaceholderLayer::create(Outcome outcome, int score, int stars)
{
    auto* l = new ResultPlaceholderLayer;
    return autoreleased(l, l->init(outcome, score, stars));
}

Scene* ResultPlaceholderLayer::sceneFor(Outcome outcome, int score, int stars)
{
    Scene* s = Scene::create();
    if (ResultPlaceholderLayer* l = create(outcome, score, stars)) s->addChild(l);
    return s;
}

Scene* ResultPlaceholderLayer::wonScene(int score, int stars) { return sceneFor(Outcome::Won, score, stars); }
Scene* ResultPlaceholderLayer::failedScene(int score) { return sceneFor(Outcome::Failed, score, 0); }
Scene* ResultPlaceholderLayer::menuScene() { return sceneFor(Outcome::LeftLevel, 0, 0); }

bool ResultPlaceholderLayer::init(Outcome outcome, int score, int stars)
{
    if (!Layer::init()) return false;
    // Outcome and level are kept because retryFun needs them later, when the profile may already
    // point at the next level.
    outcome_ = outcome;
    score_ = score;
    stars_ = stars;
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // A won level has already moved the current level on.
    level_ = outcome == Outcome::Won ? profile->currentLevel - 1 : profile->currentLevel;
    // After winning level 7 the profile holds 8, and 8 - 1 gives 7. After winning 48 it has
    // wrapped to 1, and 1 - 1 = 0 is turned back into 48.
    if (level_ < 1) level_ = kLastLevel;  // the level counter wrapped after the last level

    Sprite* page = Sprite::createWithSpriteFrameName("jklmainpagebg.png");
    page->setPosition(640, 360);
    addChild(page, kZPage);
    Sprite* panel = Sprite::createWithSpriteFrameName("jklgameoverbg.png");
    panel->setPosition(640, 320);
    addChild(panel, kZPage);

    const char* title = outcome == Outcome::Won ? "jklgamewin.png"
                        : outcome == Outcome::Failed ? "jklgamefailed.png" : "jklgamepausedbg.png";
    Sprite* heading = Sprite::createWithSpriteFrameName(title);
    // A level that was left shows the paused picture as its heading, set lower than the other two
    // titles.
    heading->setPosition(640, outcome == Outcome::LeftLevel ? 420 : 516);
    addChild(heading, kZPage);

    Sprite* levelLabel = Sprite::createWithSpriteFrameName("jkllevel.png");
    levelLabel->setPosition(626, 307);
    addChild(levelLabel, kZPage);
    if (KivNumber* n = KivNumber::create(level_, 24, 2)) {
        n->setPosition(674, 285);
        addChild(n, kZDigits);
    }
    // A level left half way has no final score, so caption and digits are both omitted.
    if (outcome != Outcome::LeftLevel) {
        Sprite* scoreLabel = Sprite::createWithSpriteFrameName("jklcurrentscore.png");
        scoreLabel->setPosition(563, 256);
        addChild(scoreLabel, kZPage);
        if (KivNumber* n = KivNumber::create(score, 24, 2)) {
            n->setPosition(674, 233);
            addChild(n, kZDigits);
        }
    }
    // Stops at three even if more stars are passed, as there are only three positions. A failed or
    // left level passes 0 and shows none.
    for (int i = 0; i < stars && i < 3; ++i) {
        Sprite* star = Sprite::createWithSpriteFrameName("jklstar1.png");
        star->setPosition(kStarPositions[i]);
        addChild(star, kZStars);
    }

    addButton("jklmenubtn1.png", "jklmenubtn2.png", 485, &ResultPlaceholderLayer::menuFun);
    // Menu takes the left place at 485 in every case. A win fills 640 and 795 as well; the other
    // outcomes have two buttons and leave the middle empty.
    switch (outcome) {
    case Outcome::Won:
        addButton("jklrestartbtn1.png", "jklrestartbtn2.png", 640, &ResultPlaceholderLayer::retryFun);
        addButton("jklnextbtn1.png", "jklnextbtn2.png", 795, &ResultPlaceholderLayer::nextlevelFun);
        log("result placeholder: level %d won with %d points, %d stars (the result screen is not built yet)", level_,
            score, stars);
        break;
    case Outcome::Failed:
        addButton("jklrestartbtn1.png", "jklrestartbtn2.png", 795, &ResultPlaceholderLayer::retryFun);
        log("result placeholder: level %d failed with %d points (the result screen is not built yet)", level_, score);
        break;
    case Outcome::LeftLevel:
        addButton("jklplaybtn1.png", "jklplaybtn2.png", 795, &ResultPlaceholderLayer::retryFun);
        log("result placeholder: level %d left through the pause menu (the theme selection is not built yet)", level_);
        break;
    }
    return true;
}

// Takes the handler as a member pointer and binds it to this layer, so one helper serves all the
// buttons. Only x varies; the row is fixed at y 105.
void ResultPlaceholderLayer::addButton(const char* normal, const char* pressed, float x,
                                       void (ResultPlaceholderLayer::*fn)(Ref*))
{
    MenuItemSprite* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal),
                                                  Sprite::createWithSpriteFrameName(pressed),
                                                  [this, fn](Ref* sender) { (this->*fn)(sender); });
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(x, 105);
    addChild(menu, kZButtons);
}

// Next needs no change to the profile, because winning has already moved currentLevel on.
void ResultPlaceholderLayer::nextlevelFun(Ref*)
{
    playClick();
    startGame();
}

void ResultPlaceholderLayer::retryFun(Ref*)
{
    playClick();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Winning moved the level on, so replaying has to put it back: after level 7 the profile goes
    // from 8 to 7. After a failure or a leave it still names the right level. This must happen
    // before startGame, which derives the theme from it.
    if (outcome_ == Outcome::Won) profile->currentLevel = level_;
    startGame();
    profile->currentMusic = 0;
}

void ResultPlaceholderLayer::menuFun(Ref*)
{
    playClick();
    // Leaves currentLevel untouched, so after a win the profile still points at the next level.
    Director::getInstance()->replaceScene(TransitionFade::create(0.8f, PlaceholderLayer::scene()));
}
