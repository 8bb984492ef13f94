// Shooting and matching as the chain motion sees it. These are the smallest working forms the
// motion needs; the flying-ball test, insertion, run clearing and score labels replace this file.
#include "Classes/LevelManager.h"

#include "Classes/Ball.h"
#include "Classes/DLinkList.h"
#include "Classes/GameLayer.h"
#include "Classes/KivUserDefaultManager.h"
#include "engine/Audio.h"
#include "engine/Log.h"

using namespace engine;

// No run clearing yet: reports no run, so a closing gap only joins the two parts.
int LevelManager::clearCheck(MyNode*, bool) { return 0; }

// Points only; the floating label comes with the scoring.
void LevelManager::showClearBallScore(int amountOfBalls, const Vec2&)
{
    if (gameLayer) gameLayer->addScore(amountOfBalls * 10);
}

// No fired balls are tested against the chains yet.
void LevelManager::checkFlyingBallUpdate(float) {}

void LevelManager::generateFunctionBall(int kind)
{
    if (sharedKivUserDefaultManager()->soundEffectOn) Audio::getInstance()->playEffect("sound/ydpropsnd.mp3");
    DLinkList* chain = chains->objectAtIndex(0);
    if (!chain || !chain->head) return;
    const int length = chain->GetLength();
    const int k = int(float(lrand48()) * (1.0f / 2147483648.0f) * float(length - 1));
    MyNode* node = chain->head->next;
    for (int i = 0; i < k && node; ++i) node = node->next;
    if (node) node->ball->resetBallType(BallType(kind));
}
