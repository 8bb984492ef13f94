#pragma once
// The card of the player's own levels on the theme selection: up to six of the level files in the
// data folder's levels/ as small pictures of their tracks on their theme's ground, each with its best
// score under it; a damaged file as a dark tile crossed out. A tap on a tile, or the focus on it and
// a press, plays its level.
#include "Classes/level/MyLevels.h"
#include "engine/nodes/Node.h"

#include <vector>

class MyLevelsCard : public engine::Node {
public:
    static constexpr int kColumns = 3, kRows = 2, kTiles = kColumns * kRows;
    static constexpr int kTileWidth = 240, kTileHeight = 135;  // a quarter of a level picture

    // Null when the folder holds no level file: the theme selection then has no such page.
    static MyLevelsCard* create(const MyLevels& folder);

    const std::vector<MyLevel>& levels() const { return levels_; }
    // Where tile i's centre is, in the card's own space (its anchor is its centre).
    engine::Vec2 tileCentre(int i) const;
    // The tile under `point` (in the card's own space), or -1.
    int tileAt(engine::Vec2 point) const;
    // Makes the tile's level the file level; false for a damaged file or no tile.
    bool chooseTile(int i) const;

private:
    void build();
    std::vector<MyLevel> levels_;
};
