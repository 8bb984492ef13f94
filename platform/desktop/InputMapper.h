#pragma once
// Turns SDL events into engine input, queued on the director's input queue for its next update: the
// left mouse button is the single touch (id 0) at the pointer converted to design units; Escape,
// Backspace and the Android back key are the back key; the menu key is the menu key. Window events keep the director's frame size current and call the
// application's background hook when the window is minimised or loses focus, and its foreground hook
// when it is restored or regains focus (each once per change, however many events announce it).
// A lost render device is reported to the loop, which makes the surface anew (DeviceReset).
#include "engine/director/Director.h"

#include <SDL2/SDL.h>

#include <functional>

namespace desktop {

struct AppHooks {
    std::function<void()> background;
    std::function<void()> foreground;
    // The drawing surface exists (again), w x h pixels: called by the loop after a device reset.
    std::function<void(int width, int height)> surfaceCreated;
};

class InputMapper {
public:
    enum class Action { None, Quit, ToggleFullscreen, Redraw, DeviceReset };

    explicit InputMapper(engine::Director* director) : director_(director) {}
    void setHooks(AppHooks hooks) { hooks_ = std::move(hooks); }
    const AppHooks& hooks() const { return hooks_; }
    // Off: window events do not call the hooks (unattended screenshot runs).
    void setHooksEnabled(bool on) { hooksEnabled_ = on; }

    // Handles one event; the result tells the loop what it has to do itself.
    Action handle(const SDL_Event& event);

    bool inBackground() const { return background_; }
    bool touching() const { return touching_; }

private:
    void enterBackground();
    void enterForeground();
    engine::Vec2 toDesign(int x, int y) const;

    engine::Director* director_;
    AppHooks hooks_;
    bool hooksEnabled_ = true;
    bool background_ = false;
    bool touching_ = false;
    engine::Vec2 lastTouch_;
};

} // namespace desktop
