/*
 * Builds a still screen in one pass and leaves it by one path: the Back button and the back key
 * both run menuBackMain, which hands the change to SceneFlow.
 */
#include "Classes/scenes/LayerHelp.h"

#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenParts.h"
#include "Classes/ui/MenuButton.h"

#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

LayerHelp* LayerHelp::create(int page)
{
    auto* l = new LayerHelp;
    return autoreleased(l, l->initWithPage(page));
}

Scene* LayerHelp::scene(int page)
{
    Scene* s = Scene::create();
    if (LayerHelp* l = create(page)) s->addChild(l);
    return s;
}

bool LayerHelp::initWithPage(int page)
{
    if (!Layer::init()) return false;
    page_ = page;

    MenuItemSprite* back = screenparts::spriteItem("jklbackbtn1.png", "jklbackbtn1.png",
                                                   [this](Ref* sender) { menuBackMain(sender); });
    // The menu itself stands at (0, 0), so this item position is also its place on the layer.
    back->setPosition(640, 50);
    addChild(screenparts::menuOf(back, Vec2(0, 0)), 10);

    screenparts::addPageBackground(this, -1);
    screenparts::addDimmingSheet(this, 0);
    // Shares drawing order 0 with the dimming sheet and is added after it, so the picture lies
    // over the sheet undimmed.
    Sprite* help = Sprite::createWithSpriteFrameName("jklhelpbg.png");
    help->setScale(0.85f);
    help->setPosition(640, 370);
    addChild(help, 0);

    setKeypadEnabled(true);
    return true;
}

void LayerHelp::menuBackMain(Ref*)
{
    if (SceneFlow::isChanging()) return;  // a second press while the screen fades out
    playButtonSound();
    SceneFlow::go(Screen::Welcome, kBackFade);
}

// The null sender is fine because menuBackMain ignores its argument.
void LayerHelp::keyBackClicked() { menuBackMain(nullptr); }
