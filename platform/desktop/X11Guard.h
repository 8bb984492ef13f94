#pragma once
// Under X11 the display can take the window away: another program destroys it, or kills the
// program's connection. Xlib's answer to either is to print an error and end the process with
// status 1, progress unwritten. Guarded, a destroyed window asks the loop to end as a closed one
// does, and a lost connection writes the progress and ends with status 0.
#include <SDL2/SDL.h>

#include <functional>

namespace desktop {

// Does nothing for a window that is not an X11 one. `save` writes the progress and the window's
// settings; it is called once, if the connection is lost, before the program ends.
void guardX11Window(SDL_Window* window, std::function<void()> save);
// The window was destroyed from outside. Nothing is left to tear down on the display then, and
// SDL's teardown of the window would meet Xlib's error exit after all: the program ends without it.
bool x11WindowGone();

} // namespace desktop
