#pragma once
// The more-games panel: a list of ten of our studio's other games, each opening its store page
// through the host (where the host has no store, the list shows them without anything to press). Laid out in 800 x 480 units; the opener stretches it to the screen, slides it in
// and out and removes it. It has no content size, so its scale applies about its bottom-left corner.
//
// Its Close button and back key ask the opener (its parent, a MoreGamesOwner) to close it. The list
// shows below the title bar only, and scrolls by drag, by the focus and by the mouse wheel.
#include "engine/nodes/Layer.h"
#include "engine/nodes/ScrollView.h"

class WexScrollView;

class LayerMoreGames : public engine::Layer, public engine::ScrollViewDelegate {
public:
    // Who opened the panel.
    enum OwnerKind { OwnerWelcome = 1, OwnerExitGame = 2, OwnerLevelFailed = 3 };
    static constexpr int kEntryCount = 10;
    static constexpr float kLowestOffsetY = -440.0f;  // the top of the list shown
    static constexpr float kHighestOffsetY = 0.0f;    // the bottom of the list shown
    static constexpr float kWheelStep = 80.0f;        // one entry per notch of the wheel

    // Null when a picture or menu of the panel cannot be made.
    static LayerMoreGames* create(int ownerKind);
    bool initWithOwner(int ownerKind);

    // Store identifier of entry n (1 to kEntryCount), null outside. Entry 1 is also the exit
    // dialog's picture.
    static const char* storeIdentifier(int n);

    int getOwnerKind() const { return ownerKind; }
    WexScrollView* getList() const { return list_; }

    // An entry's button (the sender's tag is the entry number).
    void gomoregameFun(engine::Ref* sender);
    void closeFun(engine::Ref* sender);

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void keyBackClicked() override;
    bool wheelScrolled(engine::Vec2 location, float notches) override;
    // Up and Down scroll a list without store links by one entry (with links, the focus scrolls it).
    bool controlPressed(engine::Control control) override;

private:
    int ownerKind = OwnerWelcome;
    bool links_ = true;  // the entries open store pages
    WexScrollView* list_ = nullptr;  // a child
};
