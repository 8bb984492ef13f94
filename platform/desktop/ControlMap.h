#pragma once
// Which keyboard key or gamepad button is which control of the game. One table for the program and
// its tests; InputMapper turns SDL events into controls through it.
//
//   keyboard                     gamepad              control / key
//   Left, A                      d-pad left           Left (in play: turns the shooter)
//   Right, D                     d-pad right          Right
//   Up / Down                    d-pad up / down      Up / Down (menu focus)
//   Return, keypad Enter         -                    Accept (presses the focused button)
//   Space                        A                    Fire (on menus: presses the focused button)
//   Tab, S                       X                    Swap
//   P                            Start                Pause
//   Escape, Backspace, AC Back   B                    the back key
//   Menu                         -                    the menu key
//   F11                          -                    fullscreen (the window's own)
//   left stick past its dead zone: aim along it
// While a text entry is open the keys that type (typesText) are text instead.
#include "engine/base/Geometry.h"
#include "engine/input/Control.h"

#include <SDL2/SDL.h>

#include <optional>
#include <vector>

namespace desktop {

enum class KeyRole { None, Control, Back, Menu, Fullscreen };

struct KeyMapping {
    KeyRole role = KeyRole::None;
    engine::Control control = engine::Control::Accept;  // for KeyRole::Control
};

KeyMapping mapKey(SDL_Keycode key);
KeyMapping mapButton(SDL_GameControllerButton button);
// A key that types into a text entry: the printable ones, Backspace, Tab, Return and keypad Enter;
// not the arrows (they move the focus over the entry's keys) nor Escape (it cancels the entry).
bool typesText(SDL_Keycode key);
// The characters of SDL's typed text (UTF-8), a malformed sequence skipped byte by byte.
std::vector<char32_t> utf8Codepoints(const char* text);

// A stick's deflection past which it aims, as a share of its full travel.
constexpr float kStickDeadZone = 0.35f;
// The direction a stick at (x, y) (SDL's axis values, y down) aims along in design space (y up,
// unit length), or nothing inside the dead zone.
std::optional<engine::Vec2> stickDirection(int x, int y);

} // namespace desktop
