#pragma once
// The four sprite sheets every screen takes its pictures from, loaded together (their textures decode
// side by side). Loading them again is cheap: sheets already loaded are skipped.
#include "engine/resources/SpriteFrameCache.h"

inline void loadScreenSheets()
{
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
        {"jklmainpage.plist", "jklmarbles.plist", "jklthemebg.plist", "jklgameplay.plist"});
}

// The sheets only the menus draw. A game started directly keeps their frames for the screens after
// the level, not their pixels: a menu that draws them reads them again.
inline void releaseMenuSheetPixels()
{
    for (const char* sheet : {"jklmainpage.plist", "jklthemebg.plist"})
        if (engine::Texture2D* t = engine::SpriteFrameCache::getInstance()->sheetTexture(sheet)) t->releasePixels();
}
