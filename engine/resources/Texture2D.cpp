#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureReleaseQueue.h"

namespace engine {

namespace {
uint64_t g_nextId = 1;
} // namespace

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& key)
{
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

Texture2D::~Texture2D() { TextureReleaseQueue::post(id_); }

} // namespace engine
