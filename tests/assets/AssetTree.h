#pragma once
// The generated asset tree as the game sees it: the resource root set to it and every frame sheet
// loaded into the sprite-frame cache.
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/SpriteFrameCache.h"

#include <string>
#include <vector>

namespace assets {

// The four sheets of the welcome menu and the four cover sheets.
inline std::vector<std::string> allSheets()
{
    std::vector<std::string> s = {"jklmainpage.plist", "jklmarbles.plist", "jklthemebg.plist", "jklgameplay.plist",
                                  "jklplainmarbles.plist"};
    for (int t = 1; t <= 4; ++t) s.push_back("jklmap" + std::to_string(t) + "_coverbg.plist");
    return s;
}

inline engine::SpriteFrameCache& loadedFrames()
{
    static bool loaded = [] {
        engine::FileUtils::getInstance()->setResourceRoot(MARBLE_ASSET_DIR);
        for (const std::string& sheet : allSheets()) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        return true;
    }();
    (void)loaded;
    return *engine::SpriteFrameCache::getInstance();
}

inline std::string path(const std::string& rel) { return std::string(MARBLE_ASSET_DIR) + "/" + rel; }

inline std::string format(const char* pattern, int a, int b = 0)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

} // namespace assets
