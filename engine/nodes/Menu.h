#pragma once
// A full-screen layer of MenuItems that turns touches into button presses.
//
// While on stage the menu is a targeted touch handler at TouchDispatcher::kMenuPriority (-128) that
// swallows the touches it claims; both can be changed (setTouchPriority, setTouchTargeted). It claims
// a touch only when the menu is enabled, it and all its ancestors are visible, the touch lands on an
// enabled, visible item (the topmost one when items overlap) and, inside a clipping ScrollView, on
// the view's visible window. The item under the finger is
// selected on began and on every move (the previous one unselected); lifting the finger over the
// selected item activates it; lifting it elsewhere, or a cancelled touch, activates nothing.
//
// Like other menus it sits with its origin at the centre of the screen by default, and items are
// placed relative to that origin: an item at (0, 0) appears at the menu's position.
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"

#include <vector>

namespace engine {

class Menu : public Layer {
public:
    static Menu* create();
    // Null entries are skipped, so `Menu::create(item, nullptr)` works too.
    template <class... Rest>
    static Menu* create(MenuItem* first, Rest... rest)
    {
        return createWithItems(std::vector<MenuItem*>{first, static_cast<MenuItem*>(rest)...});
    }
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool initWithItems(const std::vector<MenuItem*>& items);

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

    // A disabled menu claims no touch; one it already tracks ends without activating anything.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Keeps the swallow setting; re-registers at once when on stage.
    void setTouchPriority(int priority) { setTouchTargeted(priority, isSwallowsTouches()); }

    // Places the items in one row (or column) centred on the menu's origin, `padding` design units
    // apart (default 5), each item's scaled content size counting as its extent.
    void alignItemsHorizontally(float padding = 5);
    void alignItemsVertically(float padding = 5);

    // The item under a point in design units (enabled and visible items only), or null.
    MenuItem* itemForTouch(Vec2 worldPoint);
    // The item a touch beginning at this point would select now (the menu enabled, shown on stage,
    // not tracking another touch), or null: what touchBegan would claim.
    MenuItem* itemClaimedAt(Vec2 worldPoint);
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    bool isTrackingTouch() const { return tracking_; }
    // Ends the current touch without activating anything: the selected item is unselected and
    // forgotten, later moves and the end of that touch are ignored.
    void cancelTracking();

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

private:
    bool isShownOnStage(Vec2 worldPoint) const;
    void select(MenuItem* item);

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;
};

} // namespace engine
