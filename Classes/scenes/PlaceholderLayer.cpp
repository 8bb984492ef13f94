#include "Classes/scenes/PlaceholderLayer.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/ScreenSheets.h"

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"

using namespace engine;

PlaceholderLayer* PlaceholderLayer::create()
{
    auto* l = new PlaceholderLayer;
    return autoreleased(l, l->init());
}

Scene* PlaceholderLayer::scene()
{
    Scene* s = Scene::create();
    if (PlaceholderLayer* l = create()) s->addChild(l);
    return s;
}

bool PlaceholderLayer::init()
{
    if (!Layer::init()) return false;
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Starts the track only if it is not already marked as current, so coming back does not
    // restart it. With music off the mark is left alone.
    if (profile->musicOn && profile->currentMusic != 1) {
        Audio::getInstance()->playBackgroundMusic("sound/bgsnd.mp3", true);
        profile->currentMusic = 1;
    }
    // Must come before the sprites below, which are looked up by frame name in these sheets.
    loadScreenSheets();

    Sprite* background = Sprite::createWithSpriteFrameName("jklmainpagebg.png");
    background->setPosition(640, 360);
    addChild(background, -1);
    Sprite* title = Sprite::createWithSpriteFrameName("jkltitle.png");
    title->setPosition(640, 510);
    addChild(title, 10);
    // A missing particle file only costs the leaves.
    if (ParticleSystem* leaves = ParticleSystem::create("particle/leaf.plist")) {
        leaves->setPosition(640, 700);
        addChild(leaves, 1);
    }
    Sprite* play = Sprite::createWithSpriteFrameName("jklplaybtn1.png");
    play->setPosition(640, 270);
    addChild(play, 10);
    // Shrinks to 0.8 in 2.5 seconds, grows to 0.9 in one, and repeats.
    play->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(2.5f, 0.8f), ScaleTo::create(1.0f, 0.9f))));
    debugLog("placeholder first screen shown: the welcome menu is not built yet");
    return true;
}
