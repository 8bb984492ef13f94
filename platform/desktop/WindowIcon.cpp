#include "platform/desktop/WindowIcon.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

namespace desktop {

bool setWindowIcon(SDL_Window* window, const std::string& assetName)
{
    if (!window) return false;
    // An asset folder without the icon (a test's, a partial one) is not worth a line on the console.
    if (!engine::FileUtils::getInstance()->isFileExist(assetName)) {
        engine::debugLog("desktop: no window icon (%s missing)", assetName.c_str());
        return false;
    }
    engine::Image image;
    if (!image.initWithFile(assetName)) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels().data()), image.width(),
                                                              image.height(), 32, image.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine::debugLog("desktop: no window icon: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
    return true;
}

} // namespace desktop
