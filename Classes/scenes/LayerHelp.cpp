/*
 * Shows one help picture, chosen by the host's controls, and leads back to the welcome menu.
 * helpFile makes the choice for both files() and helpPicture(), so the file named to the host is
 * the one the screen tries to load. A picture loaded from its own file leaves its name in
 * ownPicture_, by which the destructor drops the texture from the cache.
 */
#include "Classes/scenes/LayerHelp.h"

#include "Classes/host/HostBridge.h"
#include "Classes/host/KivBridge.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenParts.h"
#include "Classes/ui/MenuButton.h"

#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/resources/TextureCache.h"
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

namespace {
// The help picture that names the controls of the device in use; the phone's (touches) is the
// main sheet's frame, the desktop's and the browser's are pictures of their own.
const char* helpFile(HostBridge::Controls controls)
{
    switch (controls) {
    case HostBridge::Controls::Desktop: return "help/desktop.png";
    case HostBridge::Controls::Browser: return "help/browser.png";
    // Touch ends in null, which tells both callers that there is no separate file to read.
    case HostBridge::Controls::Touch: break;
    }
    return nullptr;
}
} // namespace

std::vector<std::string> LayerHelp::files()
{
    const HostBridge* host = KivBridge::hostBridge();
    std::vector<std::string> files{"jklthemebg.png"};
    // With no host the controls count as touch, and the list holds the background alone.
    if (const char* file = helpFile(host ? host->controls() : HostBridge::Controls::Touch)) files.push_back(file);
    return files;
}

Sprite* LayerHelp::helpPicture()
{
    const HostBridge* host = KivBridge::hostBridge();
    if (const char* file = helpFile(host ? host->controls() : HostBridge::Controls::Touch)) {
        // A sprite without a texture counts as missing. ownPicture_ then stays empty, and the
        // touch frame from the sheet is shown, so the destructor has nothing to remove.
        if (Sprite* own = Sprite::create(file); own && own->getTexture()) {
            ownPicture_ = file;
            return own;
        }
        log("LayerHelp: no picture %s, showing the touch controls", file);
    }
    return Sprite::createWithSpriteFrameName("jklhelpbg.png");
}

LayerHelp::~LayerHelp()
{
    // A big picture only this screen shows: not kept once the screen has gone.
    if (!ownPicture_.empty()) TextureCache::getInstance()->removeTextureForKey(ownPicture_);
}

bool LayerHelp::initWithPage(int page)
{
    if (!Layer::init()) return false;
    page_ = page;

    MenuItemSprite* back = screenparts::spriteItem("jklbackbtn1.png", "jklbackbtn1.png",
                                                   [this](Ref* sender) { menuBackMain(sender); });
    back->setPosition(640, 50);
    back->setFocusStart(true);
    addChild(screenparts::menuOf(back, Vec2(0, 0)), 10);

    screenparts::addPageBackground(this, -1);
    screenparts::addDimmingSheet(this, 0);
    Sprite* help = helpPicture();
    help->setScale(0.85f);
    help->setPosition(640, 370);
    // It shares z 0 with the dimming sheet, so it has to be added after the sheet to lie over it.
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

// A null sender will do, as menuBackMain does not look at it; the key gets the same guard and
// sound as the button.
void LayerHelp::keyBackClicked() { menuBackMain(nullptr); }
