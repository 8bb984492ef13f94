#pragma once
// Turns SDL events into engine input, queued on the director's input queue for its next update:
// - the left mouse button is the single touch (id 0) at the pointer converted to design units; a
//   press in the bars beside a kept-in-shape picture is outside the game and ignored; moving the
//   pointer with no button down is a hover; the wheel turns over the pointer's place;
// - keys and gamepad buttons become controls, the back key, the menu key or fullscreen through the
//   table in ControlMap; a held arrow key repeats its press (the menu focus walks on; the game
//   takes a press of a held turn as the same turn), other key repeats are dropped;
// - the gamepad's left stick past its dead zone aims; gamepads are opened as they are plugged in
//   (or found at start), and unplugging the one in use interrupts play (the level pauses).
// Window events keep the director's frame size current and call the application's background hook
// when the window is minimised, hidden or loses focus, and its foreground hook when it is restored,
// shown or regains focus (each once per change, however many events announce it); a touch or a held control
// is let go on the way to the background, since its release may never come.
// A trip to the background also interrupts play (the level pauses, its pause panel waiting on
// return), whether the window was minimised or only lost the focus.
// A lost render device is reported to the loop, which makes the surface anew (DeviceReset).
// Watch-only (a replay being watched): nothing a player does reaches the game; the back key (or
// the gamepad's B) asks the loop to end, F11 still switches fullscreen.
#include "engine/director/Director.h"

#include <SDL2/SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <set>
#include <vector>

namespace desktop {

struct AppHooks {
    std::function<void()> background;
    std::function<void()> foreground;
    // The drawing surface exists (again), w x h pixels: called by the loop after a device reset.
    std::function<void(int width, int height)> surfaceCreated;
    // A file was dropped on the window.
    std::function<void(const std::string& path)> fileDropped;
};

class InputMapper {
public:
    enum class Action { None, Quit, ToggleFullscreen, Redraw, DeviceReset };

    explicit InputMapper(engine::Director* director) : director_(director) {}
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;
    void setHooks(AppHooks hooks) { hooks_ = std::move(hooks); }
    const AppHooks& hooks() const { return hooks_; }
    // Off: window events do not call the hooks (unattended screenshot runs).
    void setHooksEnabled(bool on) { hooksEnabled_ = on; }
    void setWatchOnly(bool on) { watchOnly_ = on; }
    bool watchOnly() const { return watchOnly_; }

    // Handles one event; the result tells the loop what it has to do itself.
    Action handle(const SDL_Event& event);

    bool inBackground() const { return background_; }
    // The same entries, for a host that learns of the change outside SDL's queue (a page told its
    // tab was hidden, while no frame runs to read the queue).
    void enterBackground();
    void enterForeground();
    bool touching() const { return touching_; }
    std::size_t gamepadCount() const { return pads_.size(); }
    // Before the game-controller subsystem goes down.
    void closeGamepads();

private:
    engine::Vec2 toDesign(int x, int y) const;
    bool inGame(engine::Vec2 design) const;
    void control(engine::Control c, bool pressed);
    void releaseHeldControls();
    void addGamepad(int deviceIndex);
    void removeGamepad(SDL_JoystickID id);
    void stickMoved(SDL_GameController* pad);
    std::optional<Action> handleWatching(const SDL_Event& event);

    engine::Director* director_;
    AppHooks hooks_;
    bool hooksEnabled_ = true;
    bool watchOnly_ = false;
    bool background_ = false;
    bool touching_ = false;
    engine::Vec2 lastTouch_;
    std::set<engine::Control> held_;
    std::vector<SDL_GameController*> pads_;  // opened here, closed by the destructor or unplugging
};

} // namespace desktop
