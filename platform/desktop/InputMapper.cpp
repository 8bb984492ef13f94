#include "platform/desktop/InputMapper.h"
#include "engine/base/Log.h"

namespace desktop {

using engine::Vec2;

Vec2 InputMapper::toDesign(int x, int y) const { return director_->convertToGL(Vec2(float(x), float(y))); }

InputMapper::Action InputMapper::handle(const SDL_Event& e)
{
    // Touches and keys wait in the director's queue: they are dispatched as part of the next frame.
    engine::InputQueue* input = director_->getInputQueue();
    switch (e.type) {
    case SDL_QUIT:
        return Action::Quit;
    case SDL_RENDER_DEVICE_RESET:
        // Every texture on the device is gone (the GL context was lost).
        return Action::DeviceReset;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !touching_) {
            touching_ = true;
            lastTouch_ = toDesign(e.button.x, e.button.y);
            input->touchBegan(0, lastTouch_);
        }
        break;
    case SDL_MOUSEMOTION:
        if (touching_ && (e.motion.state & SDL_BUTTON_LMASK)) {
            lastTouch_ = toDesign(e.motion.x, e.motion.y);
            input->touchMoved(0, lastTouch_);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && touching_) {
            touching_ = false;
            lastTouch_ = toDesign(e.button.x, e.button.y);
            input->touchEnded(0, lastTouch_);
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            input->backKey();
            break;
        case SDLK_MENU:
            input->menuKey();
            break;
        case SDLK_F11:
            return Action::ToggleFullscreen;
        default:
            break;
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            director_->setFrameSize(float(e.window.data1), float(e.window.data2));
            return Action::Redraw;
        case SDL_WINDOWEVENT_EXPOSED:
            return Action::Redraw;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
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

void InputMapper::enterBackground()
{
    if (!hooksEnabled_ || background_) return;
    background_ = true;
    // A finger cannot stay down across a trip to the background: the release may never come.
    if (touching_) {
        touching_ = false;
        director_->getInputQueue()->touchCancelled(0, lastTouch_);
    }
    engine::debugLog("desktop: window in the background");
    if (hooks_.background) hooks_.background();
}

void InputMapper::enterForeground()
{
    if (!hooksEnabled_ || !background_) return;
    background_ = false;
    engine::debugLog("desktop: window back in front");
    if (hooks_.foreground) hooks_.foreground();
}

} // namespace desktop
