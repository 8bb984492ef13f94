/*
 * Builds the screen of a lost level and runs its three buttons. The score comes from the caller
 * and the level from the profile, and both go to addResultPanel. Menu and Restart leave through
 * SceneFlow, while More opens or closes the more-games panel in place. The banner is hidden while
 * that panel is up and returns when it is removed.
 */
#include "Classes/scenes/LayerLevelFailed.h"

#include "Classes/host/KivBridge.h"
#include "Classes/host/OfferWallDraw.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/profile/SoundEffect.h"
#include "Classes/scenes/LayerMoreGames.h"
#include "Classes/scenes/ResultPanel.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/ui/MenuButton.h"

using namespace engine;

namespace {
constexpr float kFadeSeconds = 0.8f;
// The panel waits below the screen, stretched from its 800 x 480 units to the whole screen.
const Vec2 kPanelHidden(0, -720);
// 800 x 1.6 = 1280 and 480 x 1.5 = 720, so the hidden place at y -720 is one full panel height
// down.
constexpr float kPanelScaleX = 1.6f, kPanelScaleY = 1.5f;
} // namespace

LayerLevelFailed* LayerLevelFailed::create(int score)
{
    auto* l = new LayerLevelFailed;
    return autoreleased(l, l->initWithScore(score));
}

Scene* LayerLevelFailed::scene(int score)
{
    Scene* s = Scene::create();
    if (LayerLevelFailed* l = create(score)) s->addChild(l);
    return s;
}

bool LayerLevelFailed::initWithScore(int levelScore)
{
    if (!Layer::init()) return false;
    score = levelScore;
    // Kept in the layer, so getLevel still gives the level shown if the profile moves on.
    level_ = sharedKivUserDefaultManager()->currentLevel;

    addResultPanel(this, "jklgamefailed.png", level_, score);

    Menu* menu = menuOrEditButton(Vec2(485, 105), kFadeSeconds, [this](Ref* s) { menuFun(s); });
    Menu* more = frameButton("jklmorebtn1.png", "jklmorebtn2.png", Vec2(640, 105), [this](Ref* s) { moreFun(s); });
    Menu* restart = focusStartsOn(frameButton("jklrestartbtn1.png", "jklrestartbtn2.png", Vec2(795, 105), [this](Ref* s) { retryFun(s); }));
    if (!menu || !more || !restart) return false;
    addChild(menu, 300);
    addChild(more, 300);
    addChild(restart, 300);

    playSoundEffect("sound/ydfailedsnd.mp3");
    showBannerAndDrawOfferWall();
    return true;
}

void LayerLevelFailed::menuFun(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    // The banner returns only when the change was accepted.
    if (SceneFlow::go(Screen::Welcome, kFadeSeconds)) KivBridge::showBanner();
}

void LayerLevelFailed::retryFun(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    KivBridge::hideBanner();
    // 0 is outside the markers 1 to 5 that name a track. It is set after the change is accepted,
    // so a refused restart keeps the old marker.
    if (SceneFlow::go(Screen::Game, kFadeSeconds)) sharedKivUserDefaultManager()->currentMusic = 0;
}

void LayerLevelFailed::moreFun(Ref*)
{
    // Nothing may open or close the panel while the screen is leaving or the panel is moving.
    if (SceneFlow::isChanging() || moreGamesLayer.isSliding()) return;
    playButtonSound();
    if (moreGamesLayer.panel()) {
        closeShowMoreGames();
        return;
    }
    if (moreGamesLayer.open(this, LayerMoreGames::OwnerLevelFailed, kPanelHidden, kPanelScaleX, kPanelScaleY))
        KivBridge::hideBanner();
}

void LayerLevelFailed::closeShowMoreGames()
{
    // The removal is passed on to run at the end of the slide; the sound depends on close having
    // accepted the call.
    if (moreGamesLayer.close([this] { removeShowMoreGames(); })) playButtonSound();
}

void LayerLevelFailed::removeShowMoreGames()
{
    // A second call finds no panel and leaves the banner alone.
    if (!moreGamesLayer.panel()) return;
    moreGamesLayer.remove();
    KivBridge::showBanner();
}
