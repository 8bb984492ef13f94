#include "Classes/scenes/PauseLayer.h"

#include "Classes/base/Random.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/host/KivBridge.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/profile/SoundEffect.h"
#include "Classes/level/LevelManager.h"
#include "Classes/scenes/ResultPlaceholderLayer.h"

#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/director/Transition.h"


using namespace engine;

namespace {

void playClick() { playSoundEffect("sound/btnsnd.mp3"); }

// One button in a menu of its own, centred on `position`.
Menu* makeButton(const char* normal, const char* pressed, Vec2 position, MenuItem::Callback callback)
{
    MenuItemSprite* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal),
                                                  Sprite::createWithSpriteFrameName(pressed), std::move(callback));
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(position);
    return menu;
}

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
    addChild(sheet, 0);

    Director* director = Director::getInstance();
    Vec2 origin = director->getVisibleOrigin();
    Size visible = director->getVisibleSize();
    Sprite* panel = Sprite::createWithSpriteFrameName("jklgamepausedbg.png");
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(origin.x + visible.width / 2 - 8, origin.y + visible.height / 2 - 40);
    addChild(panel, 1);

    addChild(makeButton("jklresumebtn1.png", "jklresumebtn2.png", Vec2(795, 286),
                        [this](Ref* sender) { menuResumeCallback(sender); }),
             300);
    addChild(makeButton("jklrestartbtn1.png", "jklrestartbtn2.png", Vec2(640, 286),
                        [this](Ref* sender) { menuReplayCallback(sender); }),
             300);
    addChild(makeButton("jklmenubtn1.png", "jklmenubtn2.png", Vec2(485, 286),
                        [this](Ref* sender) { menuMenuCallback(sender); }),
             300);

    KivBridge::showBanner();
    int r = int(random01() * 100 + 1);
    if (r > 19) KivBridge::showOfferWall();
    setTouchEnabled(true);
    return true;
}

GameLayer* PauseLayer::gameLayer() const { return dynamic_cast<GameLayer*>(getParent()); }

void PauseLayer::menuResumeCallback(Ref*)
{
    playClick();
    if (GameLayer* game = gameLayer()) game->resumeGame();
}

void PauseLayer::menuReplayCallback(Ref*)
{
    playClick();
    KivBridge::hideBanner();
    LevelManager::sharedLevelManager()->replayLevel();
    // Keep this overlay alive until the callback returns: removing it drops the last references.
    RefPtr<PauseLayer> self(this);
    if (GameLayer* game = gameLayer()) {
        game->resetData();
        game->removeChild(this, true);
    }
    // The track playing goes on; the next game scene built starts its own from the beginning.
    sharedKivUserDefaultManager()->currentMusic = 0;
}

void PauseLayer::menuMenuCallback(Ref*)
{
    playClick();
    LevelManager::purgeLevelManager();
    Director::getInstance()->replaceScene(TransitionFade::create(0.8f, ResultPlaceholderLayer::menuScene()));
}
