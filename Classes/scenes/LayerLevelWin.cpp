/*
 * Shows the result of a won level, flies in its stars, stores the progress and leads on to the
 * menu, the same level or the next one. Two level numbers are at work: level_ is the level just
 * won, while the profile's currentLevel already names the one after it. Stars are stored under
 * level_; unlocking, themes and Next go by currentLevel. The handlers do nothing while SceneFlow
 * is changing screens.
 */
#include "Classes/scenes/LayerLevelWin.h"

#include "Classes/host/KivBridge.h"
#include "Classes/host/OfferWallDraw.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/profile/SoundEffect.h"
#include "Classes/scenes/ResultPanel.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/ui/MenuButton.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

constexpr float kFadeSeconds = 0.8f;

// One star's resting place, its delay in seconds and the layer method that plays its sound, held
// as a member pointer and called on the layer.
struct StarPlace {
    Vec2 position;
    float wait;
    void (LayerLevelWin::*sound)();
};
// The delays are half a second apart, as long as a star takes to shrink. Star 1 waits 0.7, fades
// in by 0.8 and lands at 1.3; star 2 waits 1.2 and sounds at 1.3, just as star 1 lands.
const StarPlace kStars[3] = {{{501, 385}, 0.7f, &LayerLevelWin::playStarSound1},
                             {{638, 398}, 1.2f, &LayerLevelWin::playStarSound2},
                             {{781, 383}, 1.7f, &LayerLevelWin::playStarSound3}};

// The theme that starts with `level`, or 0 when the level is not the first of themes 2 to 4.
int themeStartedBy(int level) { return level == 11 ? 2 : level == 21 ? 3 : level == 31 ? 4 : 0; }

// The theme the screens go on in: the next theme after its first level has been reached, theme 1
// once the counter has started again after the last level; 0 when the theme stays.
int themeAfter(int currentLevel)
{
    // After level 10 currentLevel is 11, which gives theme 2. At 12 the result is 0 and the theme
    // stays; at 1 the count has begun again, which gives theme 1.
    if (int theme = themeStartedBy(currentLevel)) return theme;
    return currentLevel == 1 ? 1 : 0;
}

void playStarSound() { playSoundEffect("sound/ydstarsnd.mp3"); }

} // namespace

LayerLevelWin* LayerLevelWin::create(int level, int score, int stars)
{
    auto* l = new LayerLevelWin;
    return autoreleased(l, l->initWithScore(level, score, stars));
}

Scene* LayerLevelWin::scene(int level, int score, int stars)
{
    Scene* s = Scene::create();
    if (LayerLevelWin* l = create(level, score, stars)) s->addChild(l);
    return s;
}

bool LayerLevelWin::initWithScore(int level, int levelScore, int levelStars)
{
    if (!Layer::init()) return false;
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    score = levelScore;
    level_ = level;
    // A level from a file has no next level and leaves no progress behind.
    const bool fromFile = level_ == kFileLevel;

    addResultPanel(this, "jklgamewin.png", level_, score);

    Menu* menu = menuOrEditButton(Vec2(485, 105), kFadeSeconds, [this](Ref* s) { menuFun(s); });
    Menu* restart = frameButton("jklrestartbtn1.png", "jklrestartbtn2.png", Vec2(640, 105), [this](Ref* s) { retryFun(s); });
    Menu* next = focusStartsOn(frameButton("jklnextbtn1.png", "jklnextbtn2.png", Vec2(795, 105), [this](Ref* s) { nextlevelFun(s); }));
    if (!menu || !restart || !next) return false;
    addChild(menu, 300);
    addChild(restart, 300);
    addChild(next, 300);
    Sprite* difficulty = Sprite::createWithSpriteFrameName(std::string("wondiff") + difficultyName(profile->difficulty) + ".png");
    difficulty->setScale(0.9f);
    difficulty->setPosition(900, 450);
    addChild(difficulty, 300);

    // The clamp also keeps the loop inside kStars: 0 becomes 1 star and 5 becomes 3.
    stars = std::clamp(levelStars, 1, 3);
    for (int i = 0; i < stars; ++i) {
        const StarPlace& place = kStars[i];
        Sprite* star = Sprite::createWithSpriteFrameName("jklstar1.png");
        // Each star starts ten times its size and invisible. It fades in still large, sounds, then
        // shrinks to its place.
        star->setScale(10.0f);
        star->setOpacity(0);
        star->setPosition(place.position);
        addChild(star, 600);
        // Copied so that the callback, which runs after this loop has ended, holds the pointer
        // itself.
        auto sound = place.sound;
        star->runAction(Sequence::create(DelayTime::create(place.wait), FadeIn::create(0.1f),
                                         CallFunc::create([this, sound] { (this->*sound)(); }),
                                         ScaleTo::create(0.5f, 1.0f)));
    }

    if (!fromFile) {
        // Winning level 10 stores 11 as the level reached and theme 2 as opened. After the last
        // level currentLevel is 1, for which themeStartedBy gives 0, so no theme is saved.
        profile->saveSmallLevel(profile->currentLevel);
        if (int theme = themeStartedBy(profile->currentLevel)) profile->saveTheme(theme);
        // The stars belong to the level won, hence level_. This comes before menuFun or
        // nextlevelFun can move currentTheme on.
        profile->saveStarsNumber(profile->currentTheme, level_, stars);
    }
    playSoundEffect("sound/ydwinsnd.mp3");
    showBannerAndDrawOfferWall();
    return true;
}

void LayerLevelWin::playStarSound1() { playStarSound(); }
void LayerLevelWin::playStarSound2() { playStarSound(); }
void LayerLevelWin::playStarSound3() { playStarSound(); }

void LayerLevelWin::menuFun(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // The theme moves on here as it does in nextlevelFun, so going through the menu after level 10
    // also continues in theme 2.
    if (int theme = themeAfter(profile->currentLevel)) profile->currentTheme = theme;
    SceneFlow::go(Screen::Welcome, kFadeSeconds);
}

void LayerLevelWin::nextlevelFun(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Tested before the theme step, so Next after a level from a file leaves currentTheme alone.
    if (level_ == kFileLevel) {
        SceneFlow::go(Screen::ThemeSelect, kFadeSeconds);
        return;
    }
    if (int theme = themeAfter(profile->currentLevel)) {
        // A new theme (or the first again): its levels are chosen on the theme selection.
        profile->currentTheme = theme;
        SceneFlow::go(Screen::ThemeSelect, kFadeSeconds);
        return;
    }
    // Inside a theme nothing needs setting: after level 5 currentLevel is already 6, the level to
    // play.
    KivBridge::hideBanner();
    SceneFlow::go(Screen::Game, kFadeSeconds);
}

void LayerLevelWin::retryFun(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    const int next = profile->currentLevel;
    // The game is to play the won level again, so currentLevel goes back to it before the change
    // is asked for.
    profile->currentLevel = level_;
    if (!SceneFlow::go(Screen::Game, kFadeSeconds)) {
        // A refused change leaves this screen up, and its other buttons still need the next level
        // here.
        profile->currentLevel = next;
        return;
    }
    KivBridge::hideBanner();
    profile->currentMusic = 0;
}
