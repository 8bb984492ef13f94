#pragma once
// Pieces the menu screens share: a button item (with a tinted pressed picture) in a menu of its own,
// the menu page backdrop and the menu music.
#include "engine/base/Geometry.h"
#include "engine/nodes/MenuItem.h"

namespace engine {
class Menu;
class Node;
} // namespace engine

namespace screenparts {

// A sprite item showing frame `normal`, and frame `pressed` while pressed (tinted `pressedTint`).
engine::MenuItemSprite* spriteItem(const char* normal, const char* pressed, engine::MenuItem::Callback callback,
                                   const engine::Color3B& pressedTint = engine::Color3B(255, 255, 255));
// `item` alone in a menu placed at `position` (design units): the item's centre lands there.
engine::Menu* menuOf(engine::MenuItem* item, engine::Vec2 position);
// The menu page background frame "jklmainpagebg.png" over the whole screen.
void addPageBackground(engine::Node* parent, int z);
// The dimming sheet: the picture file "exit/bgbg.png" doubled over the screen at opacity 150.
void addDimmingSheet(engine::Node* parent, int z);

// The profile's `currentMusic` marker of the menu music "sound/bgsnd.mp3".
constexpr int kMenuMusic = 1;
// Starts the menu music, looped, when music is on and it is not already the track selected.
void startMenuMusic();

} // namespace screenparts
