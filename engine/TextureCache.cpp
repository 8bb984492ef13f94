/*
 * Loads image files into textures and keeps one per resolved full path, so repeated requests share
 * it. The map owns one reference to each entry, taken in addImage and given back by whichever
 * removal drops the entry. Callers get a plain pointer and must retain it if it has to outlive
 * that removal.
 */
#include "engine/TextureCache.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

#include <vector>

namespace engine {

namespace {
TextureCache* g_instance = nullptr;
std::array<uint32_t, 4> g_archiveKey{};

bool endsWith(const std::string& s, const char* suffix)
{
    const std::string tail(suffix);
    // The length test comes first because the unsigned subtraction would wrap for a short name;
    // "a.ccz" against ".ccz" compares from index 1.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

TextureCache* TextureCache::getInstance()
{
    if (!g_instance) g_instance = new TextureCache;
    return g_instance;
}

void TextureCache::destroyInstance()
{
    // The destructor releases the held textures, and the next getInstance starts with an empty
    // cache.
    delete g_instance;
    g_instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& path)
{
    if (path.empty()) {
        log("TextureCache: addImage with an empty file name");
        return nullptr;
    }
    const std::string key = FileUtils::getInstance()->fullPathForFilename(path);
    auto it = textures_.find(key);
    // Only successes are stored, so a name that failed is tried again on the next call.
    if (it != textures_.end()) return it->second;

    if (isArchiveName(path)) {
        log("TextureCache: \"%s\" is a compressed texture archive; archive decoding is not supported, use PNG or JPEG",
            path.c_str());
        return nullptr;
    }
    auto data = FileUtils::getInstance()->getFileData(path);
    if (!data) return nullptr; // the file reader has logged the name
    Image image;
    std::string why;
    if (!image.initWithData(data->data(), data->size(), &why)) {
        log("TextureCache: cannot load image \"%s\": %s", path.c_str(), why.c_str());
        return nullptr;
    }
    // Read beforehand, so the size does not depend on when takePixels runs among the call's
    // arguments.
    const int w = image.width(), h = image.height();
    Texture2D* texture = Texture2D::createWithPixels(w, h, image.takePixels(), key);
    if (!texture) {
        log("TextureCache: cannot make a texture of \"%s\"", path.c_str());
        return nullptr;
    }
    texture->retain();
    textures_.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const
{
    auto it = textures_.find(FileUtils::getInstance()->fullPathForFilename(key));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            // A texture that is not in the map keeps its count, since only the cache's own
            // reference may be dropped.
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto it = textures_.find(FileUtils::getInstance()->fullPathForFilename(key));
    if (it == textures_.end()) return;
    Texture2D* texture = it->second;
    textures_.erase(it);
    texture->release();
}

void TextureCache::removeAllTextures()
{
    // The map is emptied before the first release, so code run by a texture's destruction cannot
    // find a dying entry.
    auto old = std::move(textures_);
    textures_.clear();
    for (auto& kv : old) kv.second->release();
}

void TextureCache::removeUnusedTextures()
{
    std::vector<Texture2D*> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that only the cache holds the texture; releasing waits until the
        // iteration is over.
        if (it->second->referenceCount() == 1) {
            unused.push_back(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (Texture2D* t : unused) t->release();
}

void TextureCache::setArchiveKeyPart(int index, uint32_t part)
{
    if (index < 0 || index > 3) {
        log("TextureCache: archive key part %d ignored (parts are 0 to 3)", index);
        return;
    }
    g_archiveKey[std::size_t(index)] = part;
}

void TextureCache::setArchiveKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3)
{
    g_archiveKey = {k0, k1, k2, k3};
}

std::array<uint32_t, 4> TextureCache::archiveKey() { return g_archiveKey; }

bool TextureCache::isArchiveName(const std::string& path)
{
    // The match is case-sensitive, and a bare ".gz" does not count.
    return endsWith(path, ".pvr") || endsWith(path, ".pvr.gz") || endsWith(path, ".ccz");
}

} // namespace engine
