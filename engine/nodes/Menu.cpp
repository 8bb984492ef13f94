/*
 * Lets one finger at a time choose an item: a began starts tracking, moves change the selection,
 * and an end over the selected item activates it. itemForTouch is the hit test for all of these
 * steps, while the menu's own visibility is tested only when a touch begins. cancelTracking is the
 * common way out for ends, cancels and leaving the stage.
 */
#include "engine/nodes/Menu.h"
#include "engine/stage/Stage.h"
#include "engine/base/Log.h"
#include "engine/nodes/ScrollView.h"

namespace engine {

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items)
{
    auto* menu = new Menu;
    return autoreleased(menu, menu->initWithItems(items));
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items)
{
    if (!Layer::init()) return false;
    const Size win = Stage::get()->getWinSize();
    setPosition(Vec2(win.width / 2, win.height / 2));
    setTouchTargeted(TouchDispatcher::kMenuPriority, true);
    setTouchEnabled(true);
    // Later items get a higher z, so they are drawn above earlier ones and are hit first where
    // they overlap. Null entries use up no z.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++, item->getTag());
    return true;
}

void Menu::addChild(Node* child, int zOrder, int tag)
{
    ENGINE_ASSERT(dynamic_cast<MenuItem*>(child) != nullptr || child == nullptr, "Menu only takes menu items");
    Layer::addChild(child, zOrder, tag);
}

bool Menu::isShownOnStage(Vec2 worldPoint) const
{
    if (!running_) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        // Items scrolled out of a clipping view are not on screen: they cannot be touched.
        auto* view = dynamic_cast<const ScrollView*>(n);
        if (view && view->isClippingToBounds() && !view->containsWorldPoint(worldPoint)) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(Vec2 worldPoint)
{
    // The reverse walk below finds the topmost item only if the children are in drawing order,
    // which an add since the last sort may have upset.
    sortChildrenIfNeeded();
    const auto& children = getChildren();
    // Topmost first: the later in drawing order, the higher.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item)
{
    // A finger moving within one item stops here, so the item is not unselected and selected again
    // on every move.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

MenuItem* Menu::itemClaimedAt(Vec2 worldPoint)
{
    // A second finger is refused while one is tracked, so its touch goes on to later handlers.
    if (tracking_ || !enabled_ || !isShownOnStage(worldPoint)) return nullptr;
    return itemForTouch(worldPoint);
}

bool Menu::touchBegan(Touch* touch)
{
    MenuItem* item = itemClaimedAt(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch)
{
    if (!tracking_) return;
    // Off every item this selects nothing, but tracking goes on, so sliding back onto an item
    // selects it again.
    select(itemForTouch(touch->getLocation()));
}

void Menu::touchEnded(Touch* touch)
{
    if (!tracking_) return;
    // Holds its own reference, because cancelTracking clears selectedItem_ and the item is still
    // needed for the activation.
    RefPtr<MenuItem> item = selectedItem_;
    const bool over = enabled_ && item && itemForTouch(touch->getLocation()) == item.get();
    cancelTracking();
    // Comes last, when the menu is already back in its idle state, so the item's action may change
    // the menu or start a new touch.
    if (over) item->activate();
}

void Menu::touchCancelled(Touch*) { cancelTracking(); }

void Menu::cancelTracking()
{
    select(nullptr);
    tracking_ = false;
}

void Menu::onExit()
{
    // The dispatcher forgets our claim when we leave; start clean when we come back.
    cancelTracking();
    Layer::onExit();
}

void Menu::alignItemsHorizontally(float padding)
{
    const auto& children = getChildren();
    // Starts one padding short, since n items have n - 1 gaps. Widths 100 and 50 with padding 5
    // give 155, so x starts at -77.5 and the items are placed at -27.5 and 52.5.
    float width = -padding;
    for (Node* c : children) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : children) {
        const float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

void Menu::alignItemsVertically(float padding)
{
    const auto& children = getChildren();
    float height = -padding;
    for (Node* c : children) height += c->getContentSize().height * c->getScaleY() + padding;
    // y points up, so the column is filled from its top edge and the first item is the highest.
    // Two items 40 high with padding 5 give a height of 85 and land at 22.5 and -22.5.
    float y = height / 2;
    for (Node* c : children) {
        const float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

} // namespace engine
