#pragma once
// The card of the player's own levels on the theme selection: the level files in the data folder's
// levels/, six a page, as small pictures of their tracks on their theme's ground with the level's
// name over the top and its best score and rating along the bottom; a draft (a path still short of
// points) in a dashed frame, marked unfinished, to edit but not to play or share; a damaged file as a
// dark tile crossed out under its file's name. A tap on a tile, or the focus on it and a press, plays
// its level. Under each tile a row of buttons: copy makes a second file at once, rename and edit are the
// owner's to do (a text entry, the editor), share hands the file to the host, delete asks first: a
// panel over the tiles with a tick (delete) and a cross (keep). With more than six levels two arrows
// beside the card page up and down (the screen also pages on a vertical swipe and the wheel); where
// the host can import level files, a button beside the card asks it for one.
#include "Classes/level/MyLevels.h"
#include "engine/nodes/Node.h"

#include <vector>

class MyLevelsCard : public engine::Node {
public:
    static constexpr int kColumns = 3, kRows = 2, kTiles = kColumns * kRows;
    static constexpr int kTileWidth = 240, kTileHeight = 135;  // a quarter of a level picture

    // Null when the folder holds no level file and nothing can be imported: the theme selection
    // then has no such page. It opens on the page shown last (the nearest that is left).
    static MyLevelsCard* create(const MyLevels& folder, bool importable = false);

    enum class Action {
        None,     // nothing there
        Play,     // the tile's level is the file level now
        Refused,  // a damaged file's or a draft's tile, a copy that failed, a page past the ends
        Asked,    // the delete panel is open
        Kept,     // the panel closed, nothing deleted
        Changed,  // a file was copied or deleted: the list is out of date
        Paged,    // another page of levels is shown
        Rename,   // the owner asks for the chosen level's new name (renameChosen)
        Edit,     // the owner opens the chosen level in the editor (chosen)
        Shared,   // the level's file went to the host
        Import,   // the host was asked for a file
    };
    // What a tap at `point` (the card's own space) does; the file work is done here.
    Action tap(engine::Vec2 point);
    bool isAsking() const { return asking_ >= 0; }
    void keep() { closePanel(); }  // closes the delete panel, as its cross does

    // The buttons under tile i, left to right, and where each stands (the card's own space).
    enum class Button { Copy, Rename, Edit, Share, Delete };
    engine::Vec2 button(int i, Button which) const;
    engine::Vec2 copyButton(int i) const { return button(i, Button::Copy); }
    engine::Vec2 renameButton(int i) const { return button(i, Button::Rename); }
    engine::Vec2 editButton(int i) const { return button(i, Button::Edit); }
    engine::Vec2 shareButton(int i) const { return button(i, Button::Share); }
    engine::Vec2 deleteButton(int i) const { return button(i, Button::Delete); }
    engine::Vec2 confirmButton() const;
    engine::Vec2 cancelButton() const;
    engine::Vec2 previousPageButton() const;
    engine::Vec2 nextPageButton() const;
    engine::Vec2 importButton() const;

    // Every level of the folder, by file name; the page shows six of them from page() * kTiles.
    const std::vector<MyLevel>& levels() const { return levels_; }
    int page() const { return page_; }
    int pageCount() const;
    // Shows page `page` (kept within the pages); false when that page was shown already.
    bool showPage(int page);
    // The level of tile i on the page shown, null for no tile.
    const MyLevel* shown(int i) const;
    int shownCount() const;
    // The level the last Rename or Edit was for, null when none.
    const MyLevel* chosen() const { return shown(chosen_); }
    // Gives the chosen level `name` (MyLevels::rename); false with the reason.
    bool renameChosen(const std::string& name, std::string& error) const;

    // Where tile i's centre is, in the card's own space (its anchor is its centre).
    engine::Vec2 tileCentre(int i) const;
    // The tile under `point` (in the card's own space), or -1.
    int tileAt(engine::Vec2 point) const;
    // Makes the tile's level the file level; false for a damaged file, a draft or no tile.
    bool chooseTile(int i) const;

private:
    void build();
    void addButton(const std::vector<uint8_t>& picture, engine::Vec2 at, int size = 36);
    void addStrip(engine::Vec2 centre, const std::string& left, const std::string& right);
    void ask(int i);
    void closePanel();

    MyLevels folder_{""};
    std::vector<MyLevel> levels_;
    bool importable_ = false;
    bool built_ = false;
    int page_ = 0;
    int chosen_ = -1;                    // the tile of the last Rename or Edit
    int asking_ = -1;                    // the tile whose deletion the panel asks about
    engine::Node* panel_ = nullptr;      // child while asking
};
