#pragma once
// Loads picture files into textures once and shares them. Keys are resolved file paths, so "a.png"
// and the same file by its absolute path are one texture. The cache holds one reference to each
// texture; removing a texture drops that reference, and it is freed once no sprite uses it.
//
// Encrypted compressed texture archives are not decoded: the archive key is kept for whoever needs it,
// and a file with an archive suffix (".pvr", ".pvr.gz", ".pvr.ccz", ".ccz") is refused with a log line.
// Our own asset set ships plain PNG files.
#include "engine/resources/Texture2D.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every texture and the instance (tests, shutdown).
    static void destroyInstance();

    // The texture of a PNG or JPEG resource file, loaded on first use. Null, with one log line naming
    // the file, when it is missing, damaged or not a picture; nothing is cached then, so a later call
    // tries again (and logs again).
    Texture2D* addImage(const std::string& path);
    // Loads several files as addImage does, decoding them in parallel; failures log the same lines.
    // The textures in the order of the names, null where loading failed.
    std::vector<Texture2D*> addImages(const std::vector<std::string>& paths);
    // The texture of a PNG resource file whose pixels are read only when a renderer first draws it
    // (Texture2D::createUnread): the file is read and checked now, not decoded. A file whose header
    // does not give its size (a JPEG) is loaded as addImage does; failures log the same lines.
    Texture2D* addImageUnread(const std::string& path);
    // The cached texture of that file, or null; never loads.
    Texture2D* textureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    std::size_t count() const { return textures_.size(); }

    // The 128-bit key of encrypted texture archives, handed over as four 32-bit parts (index 0..3;
    // another index is logged and ignored).
    static void setArchiveKeyPart(int index, uint32_t part);
    static void setArchiveKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);
    static std::array<uint32_t, 4> archiveKey();
    // True for a name with one of the archive suffixes above.
    static bool isArchiveName(const std::string& path);

private:
    struct Decoded;
    TextureCache() = default;
    bool needsReading(const std::string& path, Decoded& decoded) const;
    static bool read(const std::string& path, Decoded& decoded);
    static void decode(Decoded& decoded);
    Texture2D* cached(const std::string& key) const;
    Texture2D* adopt(const std::string& path, Decoded& decoded);
    ~TextureCache();
    std::map<std::string, Texture2D*> textures_; // each retained
};

} // namespace engine
