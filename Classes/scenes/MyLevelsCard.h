#pragma once
// The card of the player's own levels on the theme selection: up to six of the level files in the
// data folder's levels/ as small pictures of their tracks on their theme's ground, each with its best
// score under it; a damaged file as a dark tile crossed out. A tap on a tile, or the focus on it and
// a press, plays its level. Under each tile a copy button makes a second file of the level and a
// delete button asks first: a panel over the tiles with a tick (delete) and a cross (keep).
#include "Classes/level/MyLevels.h"
#include "engine/nodes/Node.h"

#include <vector>

class MyLevelsCard : public engine::Node {
public:
    static constexpr int kColumns = 3, kRows = 2, kTiles = kColumns * kRows;
    static constexpr int kTileWidth = 240, kTileHeight = 135;  // a quarter of a level picture

    // Null when the folder holds no level file: the theme selection then has no such page.
    static MyLevelsCard* create(const MyLevels& folder);

    enum class Action {
        None,       // nothing there
        Play,       // the tile's level is the file level now
        Refused,    // a damaged file's tile, or a copy that failed
        Asked,      // the delete panel is open
        Kept,       // the panel closed, nothing deleted
        Changed,    // a file was copied or deleted: the list is out of date
    };
    // What a tap at `point` (the card's own space) does; the file work is done here.
    Action tap(engine::Vec2 point);
    bool isAsking() const { return asking_ >= 0; }
    void keep() { closePanel(); }  // closes the delete panel, as its cross does
    // Where the buttons stand (the card's own space).
    engine::Vec2 copyButton(int i) const;
    engine::Vec2 deleteButton(int i) const;
    engine::Vec2 confirmButton() const;
    engine::Vec2 cancelButton() const;

    const std::vector<MyLevel>& levels() const { return levels_; }
    // Where tile i's centre is, in the card's own space (its anchor is its centre).
    engine::Vec2 tileCentre(int i) const;
    // The tile under `point` (in the card's own space), or -1.
    int tileAt(engine::Vec2 point) const;
    // Makes the tile's level the file level; false for a damaged file or no tile.
    bool chooseTile(int i) const;

private:
    void build();
    void addButton(const std::vector<uint8_t>& picture, engine::Vec2 at);
    void ask(int i);
    void closePanel();

    MyLevels folder_{""};
    std::vector<MyLevel> levels_;
    int asking_ = -1;                    // the tile whose deletion the panel asks about
    engine::Node* panel_ = nullptr;      // child while asking
};
