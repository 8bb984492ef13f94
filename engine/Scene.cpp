/*
 * Sizes each new scene to the director's window size at that moment; nothing here follows a later
 * change.
 */
#include "engine/Scene.h"
#include "engine/Director.h"

namespace engine {

Scene* Scene::create()
{
    auto* s = new Scene;
    return autoreleased(s, s->init());
}

bool Scene::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
