/*
 * Pure lookups and conversions that turn raw SDL input into the game's terms, keeping no state
 * between calls. Key and button codes go through two switches into a role plus a control, and
 * codes without an entry come back with role None. Typed bytes become code points, and stick axes
 * become a unit vector or nothing.
 */
#include "platform/desktop/ControlMap.h"

#include <cmath>

namespace desktop {

using engine::Control;

namespace {
KeyMapping control(Control c) { return KeyMapping{KeyRole::Control, c}; }
// Accept only fills the field here, so check the role before reading the control.
KeyMapping role(KeyRole r) { return KeyMapping{r, Control::Accept}; }
} // namespace

KeyMapping mapKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT:
    case SDLK_a: return control(Control::Left);
    case SDLK_RIGHT:
    case SDLK_d: return control(Control::Right);
    case SDLK_UP: return control(Control::Up);
    case SDLK_DOWN: return control(Control::Down);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return control(Control::Accept);
    case SDLK_SPACE: return control(Control::Fire);
    case SDLK_TAB:
    case SDLK_s: return control(Control::Swap);
    case SDLK_p: return control(Control::Pause);
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return role(KeyRole::Back);
    case SDLK_MENU: return role(KeyRole::Menu);
    case SDLK_F11: return role(KeyRole::Fullscreen);
    default: return {};
    }
}

KeyMapping mapButton(SDL_GameControllerButton button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return control(Control::Left);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return control(Control::Right);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return control(Control::Up);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return control(Control::Down);
    case SDL_CONTROLLER_BUTTON_A: return control(Control::Fire);
    case SDL_CONTROLLER_BUTTON_X: return control(Control::Swap);
    case SDL_CONTROLLER_BUTTON_START: return control(Control::Pause);
    case SDL_CONTROLLER_BUTTON_B: return role(KeyRole::Back);
    default: return {};
    }
}

bool typesText(SDL_Keycode key)
{
    // SDL gives printable keys their ASCII codes, while arrow keycodes lie far above 0x7e and
    // Escape (0x1b) below 0x20.
    return (key >= 0x20 && key <= 0x7e) || key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

std::vector<char32_t> utf8Codepoints(const char* text)
{
    std::vector<char32_t> out;
    if (!text) return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        const unsigned char lead = *s;
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1f : extra == 2 ? lead & 0x0f : lead & 0x07;
        int i = 1;
        // The closing zero byte fails the continuation test, so a cut-off sequence stops there.
        // For C3 A9, 3 shifted by 6 plus 0x29 gives U+00E9.
        for (; extra > 0 && i <= extra && (s[i] & 0xc0) == 0x80; ++i) c = (c << 6) | (s[i] & 0x3f);
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // The test for a negative extra must come first, since it guards the index into least.
        // That table rejects overlong forms: C0 80 decodes to 0, below 0x80.
        if (extra < 0 || i != extra + 1 || c < least[extra] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
            ++s;  // not a character: skip the byte that started it
            continue;
        }
        out.push_back(c);
        s += i;
    }
    return out;
}

std::optional<engine::Vec2> stickDirection(int x, int y)
{
    const float fx = float(x) / 32767.f, fy = -float(y) / 32767.f;
    const float length = std::hypot(fx, fy);
    // This also keeps a centred stick from dividing by zero. With y at 0, x = 10000 (0.31) gives
    // nothing and 12000 (0.37) gives (1, 0).
    if (length < kStickDeadZone) return std::nullopt;
    return engine::Vec2(fx / length, fy / length);
}

} // namespace desktop
