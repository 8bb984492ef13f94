/*
 * Copies the renderer's current output into memory and can save that copy as a PNG. The writer
 * gets its pixels from the reader and takes an empty image as failure, already logged there.
 * Reading clears the renderer's clip rectangle and does not restore it.
 */
#include "engine/backends/SdlScreenshot.h"
#include "engine/base/FileAccess.h"
#include "engine/base/Log.h"
#include "engine/backends/SdlRenderer.h"

#include <stb_image_write.h>

namespace engine {

SDL_Color PixelImage::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || empty()) return SDL_Color{0, 0, 0, 0};
    // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return SDL_Color{p[0], p[1], p[2], p[3]};
}

PixelImage readRenderPixels(SDL_Renderer* renderer)
{
    PixelImage image;
    int w = 0, h = 0;
    if (!renderOutputSize(renderer, &w, &h)) {
        log("Screenshot: no renderer output to read (%s)", SDL_GetError());
        return image;
    }
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    // The clip rectangle limits reads too on some backends.
    SDL_RenderSetClipRect(renderer, nullptr);
    // RGBA32 means bytes in R, G, B, A order on any endianness, as at() and the PNG encoder
    // expect; a pitch of w * 4 leaves no row padding.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        log("Screenshot: reading the frame failed: %s", SDL_GetError());
        return image;
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // Filled in only after a successful read, so every failure returns an empty image.
    image.width = w;
    image.height = h;
    image.rgba = std::move(pixels);
    return image;
}

bool writeRenderPng(SDL_Renderer* renderer, const std::string& path)
{
    PixelImage image = readRenderPixels(renderer);
    if (image.empty()) return false;
    // Encoded in memory, then written through the durable writer: a full disk or a device in the
    // way is reported, never taken for a written picture.
    std::string png;
    // Captures nothing, so it converts to the plain function pointer stb needs; the string arrives
    // through context.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        log("Screenshot: cannot encode the frame for \"%s\"", path.c_str());
        return false;
    }
    std::string error;
    if (!writeFileDurably(path, png, error)) {
        log("Screenshot: %s", error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
