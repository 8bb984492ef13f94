/*
 * Runs a button's callback, tests whether a point hits it, and switches between child pictures to
 * match its state. The enabled and selected flags are the only state behind the choice:
 * selected(), unselected(), setEnabled() and the picture setters change a flag or a slot, then
 * updateImagesVisibility() works out the visible picture afresh. The picture slots are plain
 * pointers kept alive by the child list, so replaceImage() changes slot and child list together.
 */
#include "engine/nodes/MenuItem.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

MenuItem* MenuItem::create(Callback callback)
{
    auto* item = new MenuItem;
    return autoreleased(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::initWithCallback(Callback callback)
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate()
{
    if (!enabled_ || !callback_) return;
    // The callback may drop the last reference to this item (a scene change, removing the menu).
    RefPtr<MenuItem> keep(this);
    // Runs a copy, because a callback that calls setCallback() on this item would otherwise
    // destroy the function object while it is still executing.
    Callback callback = callback_;
    callback(this);
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const
{
    const Vec2 local = convertToNodeSpace(worldPoint);
    if (Rect(0, 0, size_.width, size_.height).containsPoint(local)) return true;
    // The item's extent on screen, widened to the least a finger finds.
    const Vec2 corners[4] = {convertToWorldSpace(Vec2(0, 0)), convertToWorldSpace(Vec2(size_.width, 0)),
                             convertToWorldSpace(Vec2(size_.width, size_.height)), convertToWorldSpace(Vec2(0, size_.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return false;  // nothing drawn, nothing to hit
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Each side is widened on its own. An upright item 40 wide and 100 high gets halfW = max(40,
    // 82) / 2 = 41 and halfH = 50, so a point 30 units right of its centre hits although the
    // picture ends at 20.
    const float halfW = std::max(x1 - x0, kMinTouchSide) / 2, halfH = std::max(y1 - y0, kMinTouchSide) / 2;
    return std::fabs(worldPoint.x - cx) <= halfW && std::fabs(worldPoint.y - cy) <= halfH;
}

// --- MenuItemSprite ---------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selectedImage, Callback callback)
{
    return create(normal, selectedImage, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selectedImage, Node* disabled, Callback callback)
{
    auto* item = new MenuItemSprite;
    return autoreleased(item, item->initWithImages(normal, selectedImage, disabled, std::move(callback)));
}

// Only the normal picture can make this fail. A selected or disabled picture that is refused
// leaves its slot null, and the item then shows the normal one in that state; passing one node as
// both normal and selected ends that way, since it already has a parent the second time.
bool MenuItemSprite::initWithImages(Node* normal, Node* selectedImage, Node* disabled, Callback callback)
{
    if (!normal) {
        log("MenuItemSprite: no normal picture");
        return false;
    }
    if (!initWithCallback(std::move(callback))) return false;
    if (!replaceImage(normal_, normal, "normal")) return false;
    setContentSize(normal->getContentSize());
    replaceImage(selectedImage_, selectedImage, "selected");
    replaceImage(disabled_, disabled, "disabled");
    updateImagesVisibility();
    return true;
}

bool MenuItemSprite::replaceImage(Node*& slot, Node* image, const char* which)
{
    // Setting the same picture again must succeed here, as the parent check below would refuse it
    // for being this item's own child.
    if (image == slot) return true;
    // Checked before the old picture is removed, so a refusal leaves the slot and the child list
    // as they were.
    if (image && image->getParent()) {
        log("MenuItemSprite: the %s picture already has a parent", which);
        return false;
    }
    // The child list may hold the last reference, so the old picture can be gone after this; the
    // slot is overwritten at once.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
    return true;
}

void MenuItemSprite::setNormalImage(Node* image)
{
    if (!image) {
        log("MenuItemSprite: the normal picture cannot be null");
        return;
    }
    if (!replaceImage(normal_, image, "normal")) return;
    setContentSize(image->getContentSize());
    // The new picture comes with its own visible flag, which need not suit the item's present
    // state.
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    if (replaceImage(selectedImage_, image, "selected")) updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    if (replaceImage(disabled_, image, "disabled")) updateImagesVisibility();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility()
{
    Node* shown = normal_;
    // Disabled wins over selected: an item disabled while a finger rests on it shows the disabled
    // picture, or the normal one, never the selected one.
    if (!enabled_) {
        if (disabled_) shown = disabled_;
    } else if (selected_ && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::setColor(const Color3B& color)
{
    // Reaches the pictures held now; one put in later keeps its own colour until the next call.
    MenuItem::setColor(color);
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setColor(color);
}

void MenuItemSprite::setOpacity(uint8_t opacity)
{
    MenuItem::setOpacity(opacity);
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setOpacity(opacity);
}

} // namespace engine
