#pragma once
// The sprite sheets every screen takes its pictures from, loaded together. The welcome menu draws
// from the main page and marble sheets, decoded now side by side; the theme and play sheets are read
// when a screen first draws them (behind the fade's darkest frame), so the menu does not hold their
// pixels meanwhile; the marbles without symbols only when a game with the symbols off draws them. Loading them again is cheap: sheets already loaded are skipped.
#include "engine/resources/SpriteFrameCache.h"

#include <string>
#include <vector>

inline void loadScreenSheets()
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFiles({"jklmainpage.plist", "jklmarbles.plist"});
    cache->addSpriteFramesWithFiles({"jklthemebg.plist", "jklgameplay.plist", "jklplainmarbles.plist"},
                                    engine::SpriteFrameCache::Pixels::Unread);
}

// The sheets only the menus draw.
inline const std::vector<std::string>& menuSheets()
{
    static const std::vector<std::string> sheets{"jklmainpage.plist", "jklthemebg.plist"};
    return sheets;
}

// Sheets that leave the CPU and the device (a screen drawn afterwards reads them again). Call it only
// once no screen that draws them is drawn any more.
inline void releaseSheets(const std::vector<std::string>& sheets)
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& sheet : sheets)
        for (engine::Texture2D* t : cache->sheetTextures(sheet)) {
            t->releasePixels();
            t->releaseDeviceCopies();
        }
}

// The sheet only a level and its result screens draw, with its panels' page.
inline const std::vector<std::string>& playSheets()
{
    static const std::vector<std::string> sheets{"jklgameplay.plist"};
    return sheets;
}

// While a level plays, nothing of the menus' sheets stays; while the menus show, nothing of the play
// sheet does.
inline void releaseMenuSheets() { releaseSheets(menuSheets()); }
inline void releasePlaySheets() { releaseSheets(playSheets()); }

// A game started directly: the game's own sheets are decoded now; the menus' sheets give their frames
// for the screens after the level, their pictures read only when a menu first draws them. Menu sheets
// loaded before keep no pixels while the game plays: a menu that draws them reads them again.
inline void loadGameSheets()
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFiles({"jklmarbles.plist", "jklgameplay.plist"});
    cache->addSpriteFramesWithFiles(menuSheets(), engine::SpriteFrameCache::Pixels::Unread);
    releaseMenuSheets();
}
