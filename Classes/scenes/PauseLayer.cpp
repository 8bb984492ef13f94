/*
 * Builds the pause overlay's pictures and buttons in init(), then answers presses through the
 * parent game layer, the screen flow and the shared profile. Resuming and restarting stay in the
 * running scene, the options screen is pushed over it, and the menu button goes to the theme
 * selection. The profile's effect and music flags are the real sound state; the two switches
 * merely mirror them, so a change to the flags has to be followed by showMuteState().
 */
#include "Classes/scenes/PauseLayer.h"

#include "Classes/base/Random.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/host/KivBridge.h"
#include "Classes/host/OfferWallDraw.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/ui/MenuButton.h"
#include "Classes/level/LevelManager.h"
#include "Classes/scenes/SceneFlow.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

// Drawing orders on the overlay: the dimming sheet, the panel, its buttons.
constexpr int kZSheet = 0;
constexpr int kZPanel = 1;
constexpr int kZButtons = 300;

} // namespace

PauseLayer* PauseLayer::create()
{
    auto* l = new PauseLayer;
    return autoreleased(l, l->init());
}

bool PauseLayer::init()
{
    if (!Layer::init()) return false;

    Sprite* sheet = Sprite::create("exit/bgbg.png");
    sheet->setScale(2.0f);
    sheet->setOpacity(230);
    sheet->setPosition(640, 360);
    addChild(sheet, kZSheet);

    Director* director = Director::getInstance();
    Vec2 origin = director->getVisibleOrigin();
    Size visible = director->getVisibleSize();
    Sprite* panel = Sprite::createWithSpriteFrameName("jklgamepausedbg.png");
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    // With a visible area of 1280 by 720 from the origin this gives (632, 320). The buttons below
    // have fixed coordinates and do not move with the panel.
    panel->setPosition(origin.x + visible.width / 2 - 8, origin.y + visible.height / 2 - 40);
    addChild(panel, kZPanel);

    // The focus starts on the way back into the level.
    addChild(focusStartsOn(frameButton("jklresumebtn1.png", "jklresumebtn2.png", Vec2(795, 286),
                                       [this](Ref* sender) { menuResumeCallback(sender); })),
             kZButtons);
    addChild(frameButton("jklrestartbtn1.png", "jklrestartbtn2.png", Vec2(640, 286),
                        [this](Ref* sender) { menuReplayCallback(sender); }),
             kZButtons);
    addChild(frameButton("jklmenubtn1.png", "jklmenubtn2.png", Vec2(485, 286),
                        [this](Ref* sender) { menuMenuCallback(sender); }),
             kZButtons);
    addChild(frameButton("optgear1.png", "optgear2.png", Vec2(398, 428), [this](Ref* sender) { menuOptionsCallback(sender); }),
             kZButtons);
    // The panel's top right corner, clear of its title.
    const Vec2 mute(858, 418);
    soundOn_ = frameButton("jklpausesoundon.png", "jklpausesoundon.png", mute, [this](Ref* sender) { muteCallback(sender); });
    soundOff_ = frameButton("jklpausesoundoff.png", "jklpausesoundoff.png", mute, [this](Ref* sender) { muteCallback(sender); });
    // Both switches lie on one spot with one callback, so showMuteState() has to hide one of them
    // before the overlay is drawn.
    for (Menu* m : {soundOn_, soundOff_})
        if (m) addChild(m, kZButtons);
    showMuteState();

    showBannerAndDrawOfferWall();
    setTouchEnabled(true);
    return true;
}

// Null while the overlay has no game layer as its parent, which is why callers test it.
GameLayer* PauseLayer::gameLayer() const { return dynamic_cast<GameLayer*>(getParent()); }

void PauseLayer::menuResumeCallback(Ref*)
{
    playButtonSound();
    if (GameLayer* game = gameLayer()) game->resumeGame();
}

void PauseLayer::menuReplayCallback(Ref*)
{
    playButtonSound();
    KivBridge::hideBanner();
    // Comes before replayLevel() and resetData(), so the records are kept while the ended play's
    // data is still there.
    if (GameLayer* game = gameLayer()) game->keepRecords();
    LevelManager::sharedLevelManager()->replayLevel();
    // Keep this overlay alive until the callback returns: removing it drops the last references.
    RefPtr<PauseLayer> self(this);
    if (GameLayer* game = gameLayer()) {
        game->resetData();
        // Removed last: without a parent, gameLayer() would give null.
        game->removeChild(this, true);
    }
    // The track playing goes on; the next game scene built starts its own from the beginning.
    sharedKivUserDefaultManager()->currentMusic = 0;
}

void PauseLayer::menuOptionsCallback(Ref*)
{
    // A press during a screen change is dropped before its sound, so a quick second press does not
    // push the options again.
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    ScreenArgs args;
    args.overPlay = true;
    SceneFlow::push(Screen::Options, 0, args);
}

void PauseLayer::onEnter()
{
    Layer::onEnter();
    showMuteState();
}

bool PauseLayer::showsMuted() const { return soundOff_ && soundOff_->isVisible(); }

void PauseLayer::showMuteState()
{
    const KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Muted means both flags are off; with music off and effects on, the switch still shows sound
    // on.
    const bool muted = !profile->soundEffectOn && !profile->musicOn;
    if (soundOn_) soundOn_->setVisible(!muted);
    if (soundOff_) soundOff_->setVisible(muted);
}

void PauseLayer::muteCallback(Ref*)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // True just when both are off. With music alone on, a press saves both as off, and the next
    // press turns both on, so a mixed setting is not restored.
    const bool on = !profile->soundEffectOn && !profile->musicOn;
    profile->saveSoundSetting(on, on);
    Audio* audio = Audio::getInstance();
    if (on) {
        // The click comes after the save, when effects are already on; muting plays none.
        playButtonSound();
        GameLayer::playThemeMusic(profile->currentTheme);
    } else {
        audio->stopBackgroundMusic();
        audio->stopAllEffects();
        profile->currentMusic = 0;
    }
    showMuteState();
}

void PauseLayer::menuMenuCallback(Ref*)
{
    playButtonSound();
    // Records are kept before the level manager is purged, and the scene change comes last.
    if (GameLayer* game = gameLayer()) game->keepRecords();
    LevelManager::purgeLevelManager();
    SceneFlow::go(Screen::ThemeSelect, 0.8f);
}
