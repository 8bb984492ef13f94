#include "engine/resources/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/base/Log.h"

#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

namespace {
TextureCache* g_instance = nullptr;
std::array<uint32_t, 4> g_archiveKey{};

bool endsWith(const std::string& s, const char* suffix)
{
    const std::string tail(suffix);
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
    delete g_instance;
    g_instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

// A picture file read and decoded, ready to become a texture; `why` tells what went wrong.
struct TextureCache::Decoded {
    std::string key, why;
    std::optional<std::vector<uint8_t>> data;
    Image image;
    bool ok = false;
};

void TextureCache::decode(Decoded& d)
{
    if (d.data) d.ok = d.image.initWithData(d.data->data(), d.data->size(), &d.why);
    d.data.reset();
}

// Resolves the key; false when there is nothing to read (cached, bad name).
bool TextureCache::needsReading(const std::string& path, Decoded& d) const
{
    if (path.empty()) {
        log("TextureCache: addImage with an empty file name");
        return false;
    }
    d.key = FileUtils::getInstance()->fullPathForFilename(path);
    if (textures_.count(d.key)) return false;
    if (isArchiveName(path)) {
        log("TextureCache: \"%s\" is a compressed texture archive; archive decoding is not supported, use PNG or JPEG",
            path.c_str());
        return false;
    }
    return true;
}

// Reads (not decodes) one file; false when it cannot be read (the file reader has logged the name).
bool TextureCache::read(const std::string& path, Decoded& d)
{
    d.data = FileUtils::getInstance()->getFileData(path);
    return d.data.has_value();
}

Texture2D* TextureCache::cached(const std::string& key) const
{
    auto it = textures_.find(key);
    return it != textures_.end() ? it->second : nullptr;
}

// `path` is the name the texture was asked for by, for the log lines.
Texture2D* TextureCache::adopt(const std::string& path, Decoded& d)
{
    if (Texture2D* texture = cached(d.key)) return texture; // the same file named twice in one batch
    if (!d.ok) {
        log("TextureCache: cannot load image \"%s\": %s", path.c_str(), d.why.c_str());
        return nullptr;
    }
    const int w = d.image.width(), h = d.image.height();
    Texture2D* texture = Texture2D::createWithPixels(w, h, d.image.takePixels(), d.key);
    if (!texture) {
        log("TextureCache: cannot make a texture of \"%s\"", path.c_str());
        return nullptr;
    }
    texture->setFileBacked(true);
    texture->retain();
    textures_.emplace(d.key, texture);
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    Decoded d;
    if (!needsReading(path, d) || !read(path, d)) return cached(d.key);
    decode(d);
    return adopt(path, d);
}

Texture2D* TextureCache::addImageUnread(const std::string& path)
{
    Decoded d;
    if (!needsReading(path, d) || !read(path, d)) return cached(d.key);
    int w = 0, h = 0;
    if (!Image::pngSize(d.data->data(), d.data->size(), w, h)) {
        decode(d);
        return adopt(path, d);
    }
    Texture2D* texture = Texture2D::createUnread(w, h, d.key);
    texture->retain();
    textures_.emplace(d.key, texture);
    return texture;
}

std::vector<Texture2D*> TextureCache::addImages(const std::vector<std::string>& paths)
{
    // Files are read here, decoded on worker threads (decoding big sheets is most of a cold start;
    // in turn where the build has none),
    // and turned into textures here again, in the order given. A file named twice (under any
    // spelling) is read and decoded once; every naming then shares that result.
    std::vector<Decoded> batch(paths.size());
    constexpr std::size_t kUnread = std::size_t(-1);
    std::vector<std::size_t> source(paths.size(), kUnread); // the entry each name's file was read into
    std::map<std::string, std::size_t> readInto;
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!needsReading(paths[i], batch[i])) continue;
        if (auto it = readInto.find(batch[i].key); it != readInto.end()) {
            source[i] = it->second;
            continue;
        }
        if (!read(paths[i], batch[i])) continue;
        source[i] = i;
        readInto.emplace(batch[i].key, i);
#ifdef ENGINE_NO_THREADS
        decode(batch[i]);
#else
        workers.emplace_back(decode, std::ref(batch[i]));
#endif
    }
    for (std::thread& t : workers) t.join();
    std::vector<Texture2D*> out(paths.size(), nullptr);
    for (std::size_t i = 0; i < paths.size(); ++i)
        out[i] = source[i] != kUnread ? adopt(paths[i], batch[source[i]]) : cached(batch[i].key);
    return out;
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
    auto old = std::move(textures_);
    textures_.clear();
    for (auto& kv : old) kv.second->release();
}

void TextureCache::removeUnusedTextures()
{
    std::vector<Texture2D*> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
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
    return endsWith(path, ".pvr") || endsWith(path, ".pvr.gz") || endsWith(path, ".ccz");
}

} // namespace engine
