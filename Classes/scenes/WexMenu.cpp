#include "Classes/scenes/WexMenu.h"

using namespace engine;

WexMenu* WexMenu::create()
{
    auto* menu = new WexMenu;
    return autoreleased(menu, menu->init());
}

bool WexMenu::init()
{
    if (!initWithItems({})) return false;
    // The list underneath scrolls with the same finger.
    setTouchTargeted(TouchDispatcher::kMenuPriority, false);
    return true;
}

bool WexMenu::touchBegan(Touch* touch)
{
    touchBeginPoint = touchCurrentPoint = touch->getLocation();
    return Menu::touchBegan(touch);
}

void WexMenu::touchMoved(Touch* touch)
{
    touchCurrentPoint = touch->getLocation();
    Menu::touchMoved(touch);
}

void WexMenu::touchEnded(Touch* touch)
{
    // Where the finger was lifted counts too, should it have moved without a move being seen.
    touchCurrentPoint = touch->getLocation();
    if (touchBeginPoint.distance(touchCurrentPoint) > kDragTolerance) {
        // A scroll of the list, not a tap on the entry.
        cancelTracking();
        return;
    }
    Menu::touchEnded(touch);
}

void WexMenu::touchCancelled(Touch* touch) { Menu::touchCancelled(touch); }
