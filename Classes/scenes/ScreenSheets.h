#pragma once
// The four sprite sheets every screen takes its pictures from, loaded together (their textures decode
// side by side). Loading them again is cheap: sheets already loaded are skipped.
#include "engine/resources/SpriteFrameCache.h"

inline void loadScreenSheets()
{
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
        {"jklmainpage.plist", "jklmarbles.plist", "jklthemebg.plist", "jklgameplay.plist"});
}
