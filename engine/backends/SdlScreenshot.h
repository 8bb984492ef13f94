#pragma once
// Reading back what an SDL_Renderer drew, and writing it as a PNG. Call these after the frame is
// drawn and before SDL_RenderPresent: after presenting, the back buffer's contents are undefined.
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, alpha forced to 255 (the window is opaque)
    bool empty() const { return rgba.empty(); }
    // Pixel at (x, y) from the top-left corner; {0,0,0,0} outside the image.
    SDL_Color at(int x, int y) const;
};

// The whole output of the renderer; empty (and one log line) on failure.
PixelImage readRenderPixels(SDL_Renderer* renderer);
// Writes the renderer's output to `path` as PNG. False, with one log line, on failure.
bool writeRenderPng(SDL_Renderer* renderer, const std::string& path);

} // namespace engine
