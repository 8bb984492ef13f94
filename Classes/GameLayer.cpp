/*
 * Creates the layer through the base init and adds points to a running score without any bounds.
 */
#include "Classes/GameLayer.h"

using namespace engine;

GameLayer* GameLayer::create()
{
    auto* l = new GameLayer;
    return autoreleased(l, l->init());
}

bool GameLayer::init()
{
    return Layer::init();
}

void GameLayer::addScore(int points)
{
    currentScore += points;
}

void GameLayer::updateProgressInfo(float /*fraction*/)
{
}
