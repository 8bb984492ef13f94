#pragma once
// The buttons of the screens: one item with a normal and a pressed picture in a menu of its own,
// centred on the given position, and the click every button plays first.
#include "Classes/profile/SoundEffect.h"

#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

#include <string>

inline void playButtonSound() { playSoundEffect("sound/btnsnd.mp3"); }

// The keyboard focus starts on this button of its screen.
inline engine::Menu* focusStartsOn(engine::Menu* menu)
{
    if (menu && !menu->getChildren().empty()) menu->getChildren().front()->setFocusStart(true);
    return menu;
}

// The pictures are sprite-frame names; null when the item or menu cannot be made.
inline engine::Menu* frameButton(const std::string& normal, const std::string& pressed, engine::Vec2 position,
                                 engine::MenuItem::Callback callback)
{
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normal),
                                                                  engine::Sprite::createWithSpriteFrameName(pressed),
                                                                  std::move(callback));
    engine::Menu* menu = item ? engine::Menu::create(item, nullptr) : nullptr;
    if (menu) menu->setPosition(position);
    return menu;
}

// The pictures are files. Null, with a log line, when a picture cannot be read or the item or menu
// cannot be made: a button without its picture could not be seen or pressed.
inline engine::Menu* fileButton(const std::string& normal, const std::string& pressed, engine::Vec2 position,
                                engine::MenuItem::Callback callback)
{
    engine::Sprite* normalImage = engine::Sprite::create(normal);
    engine::Sprite* pressedImage = engine::Sprite::create(pressed);
    for (engine::Sprite* image : {normalImage, pressedImage})
        if (!image || !image->getTexture()) {
            engine::log("button: picture \"%s\" is missing", (image == normalImage ? normal : pressed).c_str());
            return nullptr;
        }
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normalImage, pressedImage, std::move(callback));
    engine::Menu* menu = item ? engine::Menu::create(item, nullptr) : nullptr;
    if (menu) menu->setPosition(position);
    return menu;
}
