/*
 * Makes textures under fresh ids and manages the CPU copy of their pixels. The two create calls
 * hand out an autoreleased object, so a caller that keeps it must retain it. releasePixels() and
 * releaseDeviceCopies() act only when a maker or a file can supply the pixels again, which
 * reloadPixels() then does. Device copies are dropped by posting the id to the release queue, as
 * the destructor does too.
 */
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureReleaseQueue.h"
#include "engine/resources/Image.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
uint64_t g_nextId = 1;
} // namespace

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& key)
{
    // Widening before the multiplication keeps a large size from overflowing int; a 2 x 3 picture
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return nullptr;
    auto* t = new Texture2D;
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    t->id_ = g_nextId++;
    t->key_ = key;
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createUnread(int width, int height, const std::string& key)
{
    if (width <= 0 || height <= 0 || key.empty()) return nullptr;
    auto* t = new Texture2D;
    t->width_ = width;
    t->height_ = height;
    t->id_ = g_nextId++;
    t->key_ = key;
    t->fileBacked_ = true;
    t->autorelease();
    return t;
}

void Texture2D::releasePixels() const
{
    // Swapping with an empty vector frees the memory, where clear() would keep the capacity.
    if (canRemakePixels()) std::vector<uint8_t>().swap(pixels_);
}

void Texture2D::releaseDeviceCopies() const
{
    if (canRemakePixels()) TextureReleaseQueue::post(id_);
}

bool Texture2D::reloadPixels() const
{
    if (!pixels_.empty()) return true;
    // The maker comes first, so a texture that has both a maker and a file never reads the file
    // here.
    if (maker_) {
        std::vector<uint8_t> made = maker_();
        if (made.size() != std::size_t(width_) * std::size_t(height_) * 4) {
            log("Texture2D: the pixels of \"%s\" (%d x %d) could not be made again", key_.c_str(), width_, height_);
            return false;
        }
        pixels_ = std::move(made);
        return true;
    }
    if (!fileBacked_) return false;
    Image image;
    if (!image.initWithFile(key_)) return false;  // the image has logged the file
    if (image.width() != width_ || image.height() != height_) {
        log("Texture2D: \"%s\" is now %d x %d, not %d x %d; not read again", key_.c_str(), image.width(), image.height(),
            width_, height_);
        return false;
    }
    pixels_ = image.takePixels();
    return true;
}

Texture2D::~Texture2D() { TextureReleaseQueue::post(id_); }

} // namespace engine
