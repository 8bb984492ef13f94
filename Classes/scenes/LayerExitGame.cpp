/*
 * Builds the exit dialog and answers its buttons. init makes the pictures and menus first, checks
 * them together and adds them to the layer once they all exist. Closing the dialog and switching
 * the opener's keypad go through owner(). Opening the more-games panel hides the banner and turns
 * that keypad off; removeShowMoreGames, handed to the slide as its end callback, undoes both.
 */
#include "Classes/scenes/LayerExitGame.h"

#include "Classes/host/KivBridge.h"
#include "Classes/scenes/ExitGameOwner.h"
#include "Classes/scenes/LayerMoreGames.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/ui/MenuButton.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {
// Where the panel waits below the dialog, in the dialog's 800 x 480 units.
const Vec2 kPanelHidden(0, -480);
} // namespace

LayerExitGame* LayerExitGame::create()
{
    auto* dialog = new LayerExitGame;
    return autoreleased(dialog, dialog->init());
}

bool LayerExitGame::init()
{
    if (!Layer::init()) return false;

    // With no callback and the same picture for both states, a press on it shows and does nothing.
    // It lies at z 0, under the rest of the dialog.
    Menu* blocker = fileButton("exit/bgbg.png", "exit/bgbg.png", Vec2(400, 240), nullptr);
    Sprite* frame = Sprite::create("exit/promptbg.png");
    Sprite* title = Sprite::create("exit/exittitle.png");
    // The picture of our first other game opens its store page; with no store, it is only a picture.
    Node* picture = nullptr;
    if (KivBridge::hasStore()) {
        picture = fileButton("exit/bgbgbg.jpg", "exit/bgbgbg.jpg", Vec2(400, 273), [this](Ref* sender) { gotomarketFun(sender); });
    } else if (Sprite* still = Sprite::create("exit/promonostore.jpg"); still->getTexture()) {
        still->setPosition(400, 273);
        picture = still;
    }
    // The focus starts on the way back, never on leaving.
    Menu* cancel = focusStartsOn(fileButton("exit/exitcancelbtn1.png", "exit/exitcancelbtn2.png", Vec2(606, 38),
                                            [this](Ref* sender) { cancelFun(sender); }));
    Menu* exit = fileButton("exit/exitgamebtn1.png", "exit/exitgamebtn2.png", Vec2(195, 38),
                            [this](Ref* sender) { exitFun(sender); });
    Menu* more = fileButton("exit/exitmorebtn1.png", "exit/exitmorebtn2.png", Vec2(400, 37),
                            [this](Ref* sender) { moreFun(sender); });
    // Sprites are judged by their texture, menus by their pointer. The picture is null here when
    // neither the store button nor the still could be made.
    if (!blocker || !frame->getTexture() || !title->getTexture() || !picture || !cancel || !exit || !more) {
        log("LayerExitGame: the exit dialog cannot be made");
        return false;
    }
    addChild(blocker, 0);
    frame->setPosition(400, 240);
    addChild(frame, 1);
    title->setPosition(400, 449);  // on the frame's title bar
    addChild(title, 20);
    addChild(picture, 3);
    addChild(cancel, 3);
    addChild(exit, 4);
    addChild(more, 5);

    KivBridge::showBanner();
    return true;
}

// Null while the dialog has no parent or the parent is of another kind, so callers test it each
// time.
ExitGameOwner* LayerExitGame::owner() const { return dynamic_cast<ExitGameOwner*>(getParent()); }

void LayerExitGame::exitFun(Ref*)
{
    playButtonSound();
    if (KivBridge::canQuit()) {
        Director::getInstance()->end();
        return;
    }
    debugLog("LayerExitGame: the program cannot end itself here; back to the welcome menu");
    SceneFlow::go(Screen::Welcome, 0.5f);
}

void LayerExitGame::cancelFun(Ref*)
{
    playButtonSound();
    if (ExitGameOwner* o = owner()) o->closeExitGame();
    else log("LayerExitGame: opened by a screen that cannot close it");
}

void LayerExitGame::gotomarketFun(Ref*)
{
    playButtonSound();
    // Entry 1 is inside the table, so the identifier is not null and can go to the log's %s.
    const char* id = LayerMoreGames::storeIdentifier(1);
    debugLog("LayerExitGame: store page of %s", id);
    KivBridge::showMoreGames(id);
}

void LayerExitGame::moreFun(Ref*)
{
    // A press during the slide is dropped before its sound. With the panel open and at rest, the
    // same button closes it.
    if (moreGamesLayer.isSliding()) return;
    playButtonSound();
    if (moreGamesLayer.panel()) {
        closeShowMoreGames();
        return;
    }
    // The dialog's own scaling stretches the panel with it.
    if (!moreGamesLayer.open(this, LayerMoreGames::OwnerExitGame, kPanelHidden, 1.0f, 1.0f)) return;
    // Reached once the panel is open: a failed open keeps both the banner and the opener's keypad
    // as they were.
    KivBridge::hideBanner();
    // The panel takes the back key while it is open.
    if (ExitGameOwner* o = owner()) o->setKeypad(false);
}

void LayerExitGame::closeShowMoreGames()
{
    if (moreGamesLayer.close([this] { removeShowMoreGames(); })) playButtonSound();
}

void LayerExitGame::removeShowMoreGames()
{
    // With no panel left, a repeated call must not show the banner or switch the keypad on again.
    if (!moreGamesLayer.panel()) return;
    moreGamesLayer.remove();
    KivBridge::showBanner();
    if (ExitGameOwner* o = owner()) o->setKeypad(true);
}
