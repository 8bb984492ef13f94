#pragma once
// Buttons held by a Menu.
//
// A MenuItem is a node with a callback, an enabled flag (default on) and a selected flag (on while a
// finger rests on it). Its anchor point defaults to (0.5, 0.5), so its position is its centre in the
// menu's coordinates. The menu decides when an item is selected and activated; activate() calls the
// callback with the item as sender, only while the item is enabled.
//
// MenuItemSprite shows one of three pictures (any nodes): the normal one, the selected one while
// selected (the normal one when there is none), the disabled one while disabled (the normal one when
// there is none). The pictures become children placed at the item's bottom-left corner, anchor (0, 0);
// the item's content size is the normal picture's. Colour and opacity set on the item are passed to
// every picture, so a picture can still be tinted on its own afterwards.
#include "engine/nodes/Node.h"

#include <functional>

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool initWithCallback(Callback callback);

    // Called by the menu: a finger came onto the item, left it, or was lifted over it.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate();

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // An item without a callback is a picture or a touch blocker: the menu focus passes it by.
    bool hasCallback() const { return bool(callback_); }

    // The item's content rectangle in its parent's coordinates.
    Rect rect() const { return boundingBox(); }
    // Whether a point in design units lies on the item (edges included), whatever its transform.
    // An item drawn smaller than kMinTouchSide across or down is hit over that much around its
    // centre: 82 design units are 44 CSS pixels on a phone held on its side (390 pixels high), the
    // least a fingertip finds.
    bool containsWorldPoint(Vec2 worldPoint) const;
    static constexpr float kMinTouchSide = 82;

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
public:
    // `normal` is required; `selectedImage` and `disabled` may be null. The pictures must not have a
    // parent yet.
    static MenuItemSprite* create(Node* normal, Node* selectedImage, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selectedImage, Node* disabled, Callback callback = nullptr);
    bool initWithImages(Node* normal, Node* selectedImage, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

private:
    // Puts `image` in `slot`, replacing (and removing) what was there.
    bool replaceImage(Node*& slot, Node* image, const char* which);
    void updateImagesVisibility();

    Node* normal_ = nullptr;         // children of this item, held through the child list
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

} // namespace engine
