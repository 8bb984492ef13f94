#pragma once
// The program's icon on its window (the title bar, the task switcher), from the asset set.
#include <SDL2/SDL.h>

#include <string>

namespace desktop {

// The asset the desktop entry and the window show.
constexpr const char* kIconAsset = "icon.png";

// Puts the picture `assetName` (resolved against the resource root) on the window. False, with a
// debug line, when the picture is missing or unreadable: the window keeps the system's icon.
bool setWindowIcon(SDL_Window* window, const std::string& assetName = kIconAsset);

} // namespace desktop
