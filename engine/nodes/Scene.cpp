/*
 * Builds a screen root as large as the stage's window at creation, and passes on word that the
 * replaced scene is gone.
 */
#include "engine/nodes/Scene.h"
#include "engine/stage/Stage.h"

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
    setContentSize(Stage::get()->getWinSize());
    return true;
}

void Scene::onOutgoingSceneGone()
{
    Node::onOutgoingSceneGone();
    if (outgoingGone_) outgoingGone_();
}

} // namespace engine
