#pragma once
// Named sprite frames, mostly loaded from frame sheets: XML property lists with a "frames" dict of
// frame name -> frame description and a "metadata" dict ("format" 0 to 3, "textureFileName" or
// "realTextureFileName"). Accepted frame keys:
//   format 0:   x, y, width, height, offsetX, offsetY, originalWidth, originalHeight (numbers)
//   format 1-3: frame or textureRect "{{x,y},{w,h}}", offset or spriteOffset "{x,y}",
//               rotated or textureRotated (flag), sourceSize or spriteSourceSize "{w,h}", aliases
// Spaces inside the brace strings are allowed; without metadata, brace-key frames are read too. A sheet states a rotated frame's rectangle in the
// picture's own orientation; the SpriteFrame gets the region as stored in the texture (w, h swapped).
// The texture file is found next to the sheet; without a name in the metadata it is the sheet's name
// with ".png" in place of its extension. A frame may name a texture of its own ("textureFileName" in
// its dict, also found next to the sheet): a further page of the sheet, for pictures drawn now and
// then, whose pixels are read only when a renderer first draws them.
#include "engine/resources/SpriteFrame.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

namespace engine {

class PListValue;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Drops every frame and the instance (tests, shutdown).
    static void destroyInstance();

    // Loads every frame of a sheet. A sheet already loaded is skipped. A missing or malformed sheet
    // or a missing texture: one log line, nothing added. A frame whose rectangle does not lie inside
    // the texture, or that cannot be read: one log line, that frame skipped.
    void addSpriteFramesWithFile(const std::string& plist);
    // Same with the texture file given by the caller instead of the sheet's metadata.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Loads several sheets as above, their textures decoded in parallel; or, with Pixels::Unread, the
    // frames only, their textures' pixels read when a renderer first draws them
    // (TextureCache::addImageUnread): for sheets that may never be drawn.
    enum class Pixels { Decoded, Unread };
    void addSpriteFramesWithFiles(const std::vector<std::string>& plists, Pixels pixels = Pixels::Decoded);
    bool isSheetLoaded(const std::string& plist) const;
    // The texture the frames of a loaded sheet show (its own, not a further page's); null when no
    // frame on it is loaded.
    Texture2D* sheetTexture(const std::string& plist) const;
    // Every texture the loaded frames of a sheet show: its own and its further pages', each once.
    std::vector<Texture2D*> sheetTextures(const std::string& plist) const;

    // Adds or replaces a frame under `name` (held by the cache).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no such frame. The first miss of a name logs one line naming it; later misses
    // of that name stay quiet (a sprite asking every frame would flood the log) until a frame of that
    // name has been added again.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that this sheet added, so it can be loaded again.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    // Drops the frames nothing but the cache holds; sheets that lose a frame count as not loaded.
    void removeUnusedSpriteFrames();
    std::size_t count() const { return frames_.size(); }
    // Grows whenever a frame leaves the cache or is replaced under its name, in any instance: a
    // table of frame pointers looked up by name stays valid while this has not changed.
    static uint64_t dropCount();

private:
    struct FrameEntry {
        SpriteFrame* frame = nullptr; // retained
        std::string sheet;            // resolved path of the sheet that added it; empty when added by hand
    };
    using FrameMap = std::unordered_map<std::string, FrameEntry>;  // looked up on every ball turn

    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    struct Sheet;
    // Names the sheet; false when there is nothing to read (no name, loaded already).
    bool needsReading(const std::string& plist, Sheet& sheet) const;
    // Reads and checks the named sheet; false, with a log line, when it cannot be used.
    bool readSheet(const std::string* textureFile, Sheet& sheet) const;
    void addSheet(const Sheet& sheet, Texture2D* texture);
    void load(const std::string& plist, const std::string* textureFile);
    void addFramesFromDict(const PListValue& frames, int format, Texture2D* texture, const std::string& sheetKey,
                           const std::string& plist);
    void put(SpriteFrame* frame, const std::string& name, const std::string& sheetKey);
    FrameMap::iterator drop(FrameMap::iterator it);

    FrameMap frames_;
    std::unordered_map<std::string, std::string> mainTextureKeys_;  // sheet -> the key of its own texture
    std::set<std::string> loadedSheets_;
    mutable std::unordered_set<std::string> missingLogged_; // names whose miss has been logged
};

} // namespace engine
