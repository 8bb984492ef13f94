/*
 * Builds the nodes and starts the music that menu screens have in common. The functions keep no
 * state here: the makers return a node for the caller to add, the two picture functions add theirs
 * to the given parent, and the music's state lives in the profile.
 */
#include "Classes/scenes/ScreenParts.h"

#include "Classes/profile/KivUserDefaultManager.h"

#include "engine/audio/Audio.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace screenparts {

MenuItemSprite* spriteItem(const char* normal, const char* pressed, MenuItem::Callback callback,
                           const Color3B& pressedTint)
{
    Sprite* pressedSprite = Sprite::createWithSpriteFrameName(pressed);
    pressedSprite->setColor(pressedTint);
    return MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal), pressedSprite, std::move(callback));
}

Menu* menuOf(MenuItem* item, Vec2 position)
{
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(position);
    return menu;
}

void addPageBackground(Node* parent, int z)
{
    Sprite* background = Sprite::createWithSpriteFrameName("jklmainpagebg.png");
    background->setPosition(640, 360);
    parent->addChild(background, z);
}

void addDimmingSheet(Node* parent, int z)
{
    Sprite* sheet = Sprite::create("exit/bgbg.png");
    sheet->setScale(2.0f);
    sheet->setOpacity(150);
    sheet->setPosition(640, 360);
    parent->addChild(sheet, z);
}

void startMenuMusic()
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // The marker keeps the track from starting over when another menu screen calls this. With
    // music off it stays unset, so a later call with music on can still start the track.
    if (!profile->musicOn || profile->currentMusic == kMenuMusic) return;
    Audio::getInstance()->playBackgroundMusic("sound/bgsnd.mp3", true);
    profile->currentMusic = kMenuMusic;
}

} // namespace screenparts
