#include "platform/desktop/InputMapper.h"
#include "platform/desktop/ControlMap.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <optional>

namespace desktop {

using engine::Vec2;

using engine::Control;

namespace {
bool isDirection(Control c) { return c == Control::Left || c == Control::Right || c == Control::Up || c == Control::Down; }
} // namespace

InputMapper::~InputMapper() { closeGamepads(); }

// Emptying the list makes a second call harmless, so the destructor can follow an explicit call
// made before SDL's controller subsystem went down.
void InputMapper::closeGamepads()
{
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
}

Vec2 InputMapper::toDesign(int x, int y) const { return director_->convertToGL(Vec2(float(x), float(y))); }

// The edges count as inside: a point with x equal to the design width is still in the game.
bool InputMapper::inGame(Vec2 p) const
{
    const engine::Size s = director_->getWinSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

// Keeps held_ in step with what the queue was told. A repeated press reaches the queue again but
// is held once: press, repeat and release of Left give two presses and one release.
void InputMapper::control(Control c, bool pressed)
{
    // A release without its press (held before the window had the focus) is nobody's business.
    if (!pressed && !held_.erase(c)) return;
    if (pressed) held_.insert(c);
    if (pressed) director_->getInputQueue()->controlPressed(c);
    else director_->getInputQueue()->controlReleased(c);
}

void InputMapper::releaseHeldControls()
{
    // Iterates over a copy because control erases from held_, which would invalidate the iterator
    // of a loop over the set itself.
    const std::set<Control> held = held_;
    for (Control c : held) control(c, false);
}

void InputMapper::addGamepad(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex)) return;
    // The device index is only a position in the current device list, while the instance id stays
    // the same for as long as the pad is connected, so duplicates are found by id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;  // announced twice
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        engine::log("desktop: cannot open gamepad %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    pads_.push_back(pad);
    const char* name = SDL_GameControllerName(pad);
    engine::log("desktop: gamepad connected: %s", name ? name : "(no name)");
}

void InputMapper::removeGamepad(SDL_JoystickID id)
{
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
    });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
    engine::log("desktop: gamepad disconnected");
    // Its buttons will never come up, and the player has lost the controls: stop play.
    releaseHeldControls();
    if (!watchOnly_) director_->getInputQueue()->controlPressed(Control::Interrupt);
}

void InputMapper::stickMoved(SDL_GameController* pad)
{
    // An event reports one axis, but a direction needs both, so both are read afresh. An empty
    // result sends nothing.
    if (const std::optional<Vec2> d = stickDirection(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                                                     SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)))
        director_->getInputQueue()->aim(*d);
}

InputMapper::Action InputMapper::handle(const SDL_Event& e)
{
    // Touches and keys wait in the director's queue: they are dispatched as part of the next frame.
    engine::InputQueue* input = director_->getInputQueue();
    if (watchOnly_)
        if (const std::optional<Action> watched = handleWatching(e)) return *watched;
    switch (e.type) {
    case SDL_QUIT:
        return Action::Quit;
    case SDL_DROPFILE:
        if (e.drop.file) {
            const std::string path = e.drop.file;
            SDL_free(e.drop.file);  // the event's copy is ours to free
            if (hooksEnabled_ && hooks_.fileDropped) hooks_.fileDropped(path);
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        // Every texture on the device is gone (the GL context was lost).
        return Action::DeviceReset;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !touching_) {
            const Vec2 p = toDesign(e.button.x, e.button.y);
            if (!inGame(p)) break;  // a click on the bars beside the picture
            touching_ = true;
            lastTouch_ = p;
            input->touchBegan(0, lastTouch_);
        }
        break;
    case SDL_MOUSEMOTION:
        if (touching_ && (e.motion.state & SDL_BUTTON_LMASK)) {
            lastTouch_ = toDesign(e.motion.x, e.motion.y);
            input->touchMoved(0, lastTouch_);
        } else if (!touching_ && e.motion.state == 0) {
            const Vec2 p = toDesign(e.motion.x, e.motion.y);
            if (inGame(p)) input->hover(p);
        }
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const Vec2 p = toDesign(x, y);
        const float notches = float(e.wheel.y) * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        if (notches != 0 && inGame(p)) input->wheel(p, notches);
        break;
    }
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && touching_) {
            touching_ = false;
            lastTouch_ = toDesign(e.button.x, e.button.y);
            input->touchEnded(0, lastTouch_);
        }
        break;
    case SDL_TEXTINPUT:
        // What the keyboard typed (layout, dead keys and input methods applied), for a text entry.
        if (director_->getKeypadDispatcher()->wantsText())
            for (char32_t c : utf8Codepoints(e.text.text)) input->text(c);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool isKey = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
        // While a text entry is open the keys that type come as text (SDL_TEXTINPUT), not as controls:
        // A is a letter, Space a space, Backspace erases and Enter accepts.
        if (isKey && director_->getKeypadDispatcher()->wantsText() && typesText(e.key.keysym.sym)) {
            if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_BACKSPACE))
                input->text(engine::InputEvent::kTextErase);
            else if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                     (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                input->text(engine::InputEvent::kTextAccept);
            break;
        }
        const bool down = e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN;
        const KeyMapping m = isKey ? mapKey(e.key.keysym.sym) : mapButton(SDL_GameControllerButton(e.cbutton.button));
        // A held arrow repeats, so the focus walks a menu; every other held key is one press.
        if (isKey && e.key.repeat && !(m.role == KeyRole::Control && isDirection(m.control))) break;
        switch (m.role) {
        case KeyRole::Control: control(m.control, down); break;
        case KeyRole::Back: if (down) input->backKey(); break;
        case KeyRole::Menu: if (down) input->menuKey(); break;
        case KeyRole::Fullscreen: if (down) return Action::ToggleFullscreen; break;
        case KeyRole::None: break;
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which)) stickMoved(pad);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        addGamepad(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        removeGamepad(e.cdevice.which);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            director_->setFrameSize(float(e.window.data1), float(e.window.data2));
            return Action::Redraw;
        case SDL_WINDOWEVENT_EXPOSED:
            return Action::Redraw;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            return Action::Quit;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return Action::None;
}

// A player's move while a replay is watched: only the back key and fullscreen do anything; null
// when the event is no player's move (window, devices, quit), which is handled as ever.
std::optional<InputMapper::Action> InputMapper::handleWatching(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_CONTROLLERBUTTONDOWN: {
        const bool isKey = e.type == SDL_KEYDOWN;
        if (isKey && e.key.repeat) return Action::None;
        const KeyMapping m = isKey ? mapKey(e.key.keysym.sym) : mapButton(SDL_GameControllerButton(e.cbutton.button));
        if (m.role == KeyRole::Back) return Action::Quit;
        if (m.role == KeyRole::Fullscreen) return Action::ToggleFullscreen;
        return Action::None;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        return Action::None;
    default:
        return std::nullopt;
    }
}

void InputMapper::enterBackground()
{
    if (!hooksEnabled_ || background_) return;
    background_ = true;
    // A finger cannot stay down across a trip to the background: the release may never come.
    if (touching_) {
        touching_ = false;
        director_->getInputQueue()->touchCancelled(0, lastTouch_);
    }
    releaseHeldControls();
    // Back in front, the player finds the level paused rather than running under a hand that has
    // only just come back to the keys (dispatched with the first frame after the return).
    if (!watchOnly_) director_->getInputQueue()->controlPressed(Control::Interrupt);
    engine::debugLog("desktop: window in the background");
    if (hooks_.background) hooks_.background();
}

void InputMapper::enterForeground()
{
    // background_ starts out false, so the focus gained when the window first opens does not call
    // the foreground hook.
    if (!hooksEnabled_ || !background_) return;
    background_ = false;
    engine::debugLog("desktop: window back in front");
    if (hooks_.foreground) hooks_.foreground();
}

} // namespace desktop
