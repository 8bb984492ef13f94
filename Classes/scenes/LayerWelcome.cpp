/*
 * Builds the main menu's nodes, answers its presses, and keeps the more-games panel and the exit
 * dialog in step with their slides. A button that leads to another screen first asks
 * SceneFlow::isChanging(), so a second press during a fade starts nothing; then it clicks and
 * calls SceneFlow::go(). An overlay is removed by the callback at the end of its slide out, so its
 * pointer stays set while it moves and the back key still finds it. The two sound switches live in
 * the profile, and showToggles() carries them over to the pictures after a change.
 */
#include "Classes/scenes/LayerWelcome.h"

#include "Classes/scenes/ScreenSheets.h"
#include "Classes/host/KivBridge.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/LayerExitGame.h"
#include "Classes/scenes/LayerMoreGames.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenParts.h"
#include "Classes/ui/MenuButton.h"

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"

using namespace engine;

namespace {
// Over the background at -1 and the leaves at 1, under the exit dialog at kDialogZ.
constexpr int kButtonZ = 10;
// The key of the asset set's encrypted texture archives, in the four parts the engine takes.
constexpr uint32_t kArchiveKey[4] = {0x4d3a9c17u, 0xb85e02f4u, 0x17c6d9a3u, 0xe04b7f52u};
// The overlays are laid out in 800 x 480 units and stretched to the screen.
constexpr float kOverlayScaleX = 1.6f, kOverlayScaleY = 1.5f;
// One screen height down: 480 units at 1.5 make 720, so a panel placed here lies just below the
// view.
const Vec2 kPanelHidden(0, -720);
// The dialog starts one screen width to the left (800 units at 1.6 make 1280), rests at x 385 and
// leaves past the right edge at 1580. The y is the same in all three, so it moves level.
const Vec2 kDialogIn(-1280, 180), kDialogShown(385, 180), kDialogOut(1580, 180);

// A toggle picture that shows the same frame pressed or not, at 0.9 of its size.
Menu* toggle(const char* frame, Vec2 position, MenuItem::Callback callback)
{
    MenuItemSprite* item = screenparts::spriteItem(frame, frame, std::move(callback));
    item->setScale(0.9f);
    return screenparts::menuOf(item, position);
}
} // namespace

LayerWelcome* LayerWelcome::create()
{
    auto* l = new LayerWelcome;
    return autoreleased(l, l->init());
}

Scene* LayerWelcome::scene()
{
    Scene* s = Scene::create();
    debugLog("LayerWelcome scene = %p", static_cast<void*>(s));
    // A menu that fails to build leaves the scene empty; the caller still gets a scene, not null.
    if (LayerWelcome* l = create()) s->addChild(l);
    return s;
}

bool LayerWelcome::init()
{
    if (!Layer::init()) return false;
    exitGameLayer = nullptr;
    screenparts::startMenuMusic();
    // The order counts: buildLayout() asks for sprite frames by name, so the sheets must be loaded
    // before it, and the archive key has to be complete before the textures are loaded.
    for (int i = 0; i < 4; ++i) TextureCache::setArchiveKeyPart(i, kArchiveKey[i]);
    loadScreenSheets();
    buildLayout();
    setKeypadEnabled(true);
    KivBridge::showBanner();
    return true;
}

void LayerWelcome::buildLayout()
{
    // The leaves are decoration: without the particle file the menu goes up all the same.
    if (ParticleSystem* leaves = ParticleSystem::create("particle/leaf.plist")) {
        leaves->setPosition(640, 700);
        addChild(leaves, 1);
    }
    screenparts::addPageBackground(this, -1);
    Sprite* title = Sprite::createWithSpriteFrameName("jkltitle.png");
    title->setPosition(640, 510);
    addChild(title, kButtonZ);

    MenuItemSprite* play = screenparts::spriteItem("jklplaybtn1.png", "jklplaybtn2.png",
                                                   [this](Ref* s) { menuPlayCallback(s); });
    play->setFocusStart(true);
    // One round takes 3.5 seconds: 2.5 to shrink to 0.8 of the size, then 1 to grow back to 0.9.
    play->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(2.5f, 0.8f), ScaleTo::create(1.0f, 0.9f))));
    addChild(screenparts::menuOf(play, Vec2(640, 270)), kButtonZ);
    MenuItemSprite* help = screenparts::spriteItem("jklhelpbtn1.png", "jklhelpbtn2.png",
                                                   [this](Ref* s) { menuHelpCallback(s); });
    help->setScale(0.9f);
    addChild(screenparts::menuOf(help, Vec2(1225, 55)), kButtonZ);
    // A null from frameButton() leaves this button out and the rest of the menu as it is; the
    // three below are handled the same way.
    if (Menu* more = frameButton("jklmorebtn1.png", "jklmorebtn2.png", Vec2(1225, 170),
                                 [this](Ref* s) { menuMoreCallback(s); }))
        addChild(more, kButtonZ);
    if (Menu* options = frameButton("optionsbtn1.png", "optionsbtn2.png", Vec2(1225, 285),
                                    [this](Ref* s) { menuOptionsCallback(s); }))
        addChild(options, kButtonZ);
    if (Menu* records = frameButton("recordsbtn1.png", "recordsbtn2.png", Vec2(1225, 400),
                                    [this](Ref* s) { menuRecordsCallback(s); }))
        addChild(records, kButtonZ);
    if (Menu* make = frameButton("edmakebtn1.png", "edmakebtn2.png", Vec2(1225, 515), [this](Ref* s) { menuMakeCallback(s); }))
        addChild(make, kButtonZ);

    // The on and off pictures of a switch share one spot and one callback; showToggles() hides one
    // of the two, so a press always means "change it".
    musicOnMenu = toggle("jklmusicon.png", Vec2(1225, 660), [this](Ref* s) { menuBGSoundCallBack(s); });
    musicOffMenu = toggle("jklmusicoff.png", Vec2(1225, 660), [this](Ref* s) { menuBGSoundCallBack(s); });
    soundOnMenu = toggle("jklsoundon.png", Vec2(60, 660), [this](Ref* s) { menuSoundCallBack(s); });
    soundOffMenu = toggle("jklsoundoff.png", Vec2(60, 660), [this](Ref* s) { menuSoundCallBack(s); });
    for (Menu* m : {musicOnMenu, musicOffMenu, soundOnMenu, soundOffMenu}) addChild(m, kButtonZ);
    // Needs all four toggle menus, since it uses their pointers unchecked.
    showToggles();
}

void LayerWelcome::onEnter()
{
    Layer::onEnter();
    // The switches can have changed in the profile since init(), so the pictures are set again on
    // entering.
    showToggles();
}

void LayerWelcome::showToggles()
{
    const KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    musicOnMenu->setVisible(profile->musicOn);
    musicOffMenu->setVisible(!profile->musicOn);
    soundOnMenu->setVisible(profile->soundEffectOn);
    soundOffMenu->setVisible(!profile->soundEffectOn);
}

void LayerWelcome::menuSoundCallBack(Ref*)
{
    // Switching effects off still clicks; switching them on is silent.
    playButtonSound();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Both switches are stored together, effects first and music second, so the one not pressed is
    // passed on unchanged. With effects on and music off this call gets (false, false).
    profile->saveSoundSetting(!profile->soundEffectOn, profile->musicOn);
    showToggles();
}

void LayerWelcome::menuBGSoundCallBack(Ref*)
{
    playButtonSound();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Worked out before the save, because musicOn holds the new value afterwards and negating it
    // then would start the music on switching off.
    const bool on = !profile->musicOn;
    profile->saveSoundSetting(profile->soundEffectOn, on);
    if (on) Audio::getInstance()->playBackgroundMusic("sound/bgsnd.mp3", true);
    else Audio::getInstance()->stopBackgroundMusic();
    // Set in both cases, so the profile names the menu's piece as the current one even while the
    // music is silent.
    profile->currentMusic = screenparts::kMenuMusic;
    showToggles();
}

void LayerWelcome::menuPlayCallback(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    SceneFlow::go(Screen::ThemeSelect, kPlayFade);
}

void LayerWelcome::menuHelpCallback(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    // Replacing rather than pushing: help's way back builds a new menu, so a pushed one would only
    // pile up under it.
    ScreenArgs args;
    // Help opens on its first page.
    args.page = 0;
    SceneFlow::go(Screen::Help, kHelpFade, args);
}

void LayerWelcome::menuOptionsCallback(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    SceneFlow::go(Screen::Options, kHelpFade);
}

void LayerWelcome::menuRecordsCallback(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    SceneFlow::go(Screen::Records, kHelpFade);
}

void LayerWelcome::menuMakeCallback(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    SceneFlow::go(Screen::Editor, kHelpFade);
}

void LayerWelcome::menuMoreCallback(Ref*)
{
    // The slide check comes before the click, so a press while the panel moves is silent too. At
    // rest, the same button closes an open panel or opens a new one.
    if (SceneFlow::isChanging() || moreGamesLayer.isSliding()) return;
    playButtonSound();
    if (moreGamesLayer.panel()) {
        closeShowMoreGames();
        return;
    }
    // The banner goes away only once the panel is really there; removeShowMoreGames() brings it
    // back, so the two calls stay paired.
    if (moreGamesLayer.open(this, LayerMoreGames::OwnerWelcome, kPanelHidden, kOverlayScaleX, kOverlayScaleY))
        KivBridge::hideBanner();
}

void LayerWelcome::closeShowMoreGames()
{
    // close() refuses when there is no panel or it is still sliding, and then neither the sound
    // nor the keypad is touched. The panel itself is taken off later, when the slide ends.
    if (!moreGamesLayer.close([this] { removeShowMoreGames(); })) return;
    playButtonSound();
    setKeypadEnabled(true);
}

void LayerWelcome::removeShowMoreGames()
{
    // Without this check a call with no panel open would still ask for the banner.
    if (!moreGamesLayer.panel()) return;
    moreGamesLayer.remove();
    KivBridge::showBanner();
}

void LayerWelcome::keyBackClicked()
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    // The panel has precedence over the dialog. A dialog on its way out still counts as open here,
    // so back cannot make a second one beside it; closeExitGame() then ignores the press.
    if (moreGamesLayer.panel()) closeShowMoreGames();
    else if (exitGameLayer) closeExitGame();
    else openExitGame();
}

void LayerWelcome::openExitGame()
{
    KivBridge::showOfferWall();
    LayerExitGame* dialog = LayerExitGame::create();
    if (!dialog) {
        log("LayerWelcome: the exit dialog could not be made; it stays closed");
        return;
    }
    exitGameLayer = dialog;
    // Blocks closeExitGame() until the slide in has ended; otherwise two moves would pull the
    // dialog towards different places at once.
    exitSliding_ = true;
    dialog->setScaleX(kOverlayScaleX);
    dialog->setScaleY(kOverlayScaleY);
    dialog->setPosition(kDialogIn);
    addChild(dialog, kDialogZ);
    dialog->runAction(Sequence::create(EaseSineIn::create(MoveTo::create(kSlideSeconds, kDialogShown)),
                                       CallFunc::create([this] { exitSliding_ = false; })));
}

void LayerWelcome::closeExitGame()
{
    // A dialog that is already moving, in or out, is left to finish.
    if (!exitGameLayer || exitSliding_) return;
    exitSliding_ = true;
    exitGameLayer->runAction(Sequence::create(EaseSineIn::create(MoveTo::create(kSlideSeconds, kDialogOut)),
                                              CallFunc::create([this] { removeExitGame(); })));
    playButtonSound();
}

void LayerWelcome::removeExitGame()
{
    if (!exitGameLayer) return;
    LayerExitGame* dialog = exitGameLayer;
    // The pointer is cleared before the child is taken off, so getExitGameLayer() never hands out
    // a removed dialog, and the sliding flag is reset for the next one.
    exitGameLayer = nullptr;
    exitSliding_ = false;
    removeChild(dialog, true);
}

void LayerWelcome::setKeypad(bool enabled) { setKeypadEnabled(enabled); }
