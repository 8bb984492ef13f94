/*
 * Changes the scroll distance when the finger lifts, then lets the base class finish the touch:
 * scaled for a visible view, zero for a hidden one.
 */
#include "Classes/scenes/WexScrollView.h"

#include "engine/base/Log.h"

using namespace engine;

WexScrollView* WexScrollView::create(const Size& size, Node* container)
{
    auto* view = new WexScrollView;
    return autoreleased(view, view->initWithViewSize(size, container));
}

void WexScrollView::touchEnded(Touch* touch)
{
    if (!isVisible()) {
        // A list hidden under the finger does not fling; the drag just ends.
        setScrollDistance(Vec2());
        ScrollView::touchEnded(touch);
        return;
    }
    const Vec2 distance = getScrollDistance() * kFlingFactor;
    // Stored before the base call, so that it finds the scaled value: (0, 12) becomes (0, 48).
    setScrollDistance(distance);
    debugLog("m_tScrollDistance.X=%f,m_tScrollDistance.y=%f", distance.x, distance.y);
    ScrollView::touchEnded(touch);
}
