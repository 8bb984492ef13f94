#include "engine/resources/Texture2D.h"

namespace engine {

namespace {
uint64_t g_nextId = 1;
Texture2D::DestroyHook& destroyHook()
{
    static Texture2D::DestroyHook hook;
    return hook;
}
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

Texture2D::~Texture2D()
{
    if (destroyHook()) destroyHook()(id_);
}

void Texture2D::setDestroyHook(DestroyHook hook) { destroyHook() = std::move(hook); }

} // namespace engine
