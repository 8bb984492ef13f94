/*
 * Builds the turret sprite, centring its anchor once the base init has succeeded.
 */
#include "Classes/Shooter.h"

using namespace engine;

Shooter* Shooter::create()
{
    auto* s = new Shooter;
    return autoreleased(s, s->init());
}

bool Shooter::init()
{
    if (!Sprite::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}
