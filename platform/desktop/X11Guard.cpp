#include "platform/desktop/X11Guard.h"
#include "engine/base/Log.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <unistd.h>

namespace desktop {

namespace {

bool g_gone = false;
std::function<void()> g_save;
int (*g_previous)(Display*, XErrorEvent*) = nullptr;

int onError(Display* display, XErrorEvent* error)
{
    // Requests on our window (or what SDL keeps of it) after it was destroyed: the program has no
    // other window, so the window is gone; end as a close does.
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        if (!g_gone) {
            g_gone = true;
            engine::log("desktop: the window was destroyed from outside; ending");
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        return 0;
    }
    return g_previous ? g_previous(display, error) : 0;
}

// Xlib ends the process once this returns: write what must survive, and end first.
int onConnectionLost(Display*)
{
    engine::log("desktop: the connection to the display was lost; progress written, ending");
    if (g_save) g_save();
    _exit(0);
}

} // namespace

void guardX11Window(SDL_Window* window, std::function<void()> save)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_save = std::move(save);
    g_previous = XSetErrorHandler(onError);
    XSetIOErrorHandler(onConnectionLost);
}

bool x11WindowGone() { return g_gone; }

} // namespace desktop
