/*
 * Plays a level by simple rules, at most one shot per call of play(). Each call first asks
 * ready(), then takes angles from the planner's search or from a ball's position, and fire() turns
 * the angle into a touch on the shooter. The shot count rises only when the shooter accepts the
 * touch, and play() compares it before and after to report a shot.
 */
#include "tools/soak/ScriptedPlayer.h"

#include "Classes/base/GamePi.h"

#include <cmath>
#include <vector>

using engine::Vec2;

bool ScriptedPlayer::ready() const
{
    LevelManager* lm = LevelManager::sharedLevelManager();
    Shooter* s = lm->shooter;
    return s->canShoot && lm->flyingBalls->empty() && lm->shots.slidingBalls->empty() && !s->currentBall->movingIn;
}

void ScriptedPlayer::fire(float angle)
{
    Shooter* s = LevelManager::sharedLevelManager()->shooter;
    if (s->handleTouch(s->getPosition() + heading(angle) * 300.0f)) ++shots_;
}

float ScriptedPlayer::angleTo(const Ball* b) const
{
    const Vec2 c = LevelManager::sharedLevelManager()->shooter->getPosition();
    // With no ball it aims at a point 100 straight above the shooter, which gives 90 degrees.
    const Vec2 at = b ? b->getPosition() : c + Vec2(0, 100);
    return float(std::atan2(at.y - c.y, at.x - c.x) * 180.0 / kGamePi);
}

Ball* ScriptedPlayer::middleBallOnBoard() const
{
    std::vector<Ball*> on;
    for (DLinkList* chain : *LevelManager::sharedLevelManager()->chains)
        if (chain->head)
            for (MyNode* n = chain->head->next; n; n = n->next)
                if (onBoard(n->ball->getPosition())) on.push_back(n->ball);
    // Middle by list order, not by place: of 5 balls the third, of 4 also the third.
    return on.empty() ? nullptr : on[on.size() / 2];
}

bool ScriptedPlayer::play()
{
    if (!ready()) return false;
    Shooter* s = LevelManager::sharedLevelManager()->shooter;
    const int before = shots_;
    if (Ball::isFunctionBall(s->currentBall)) {
        // Lightning and arrows are worth a ball of the chain: wait for one on the board.
        if (Ball* target = middleBallOnBoard()) fire(angleTo(target));
        return shots_ > before;
    }
    const Shot now = bestShot(s->currentBall->type);
    if (now.run >= 2) {
        fire(now.angle);
    } else if (const Shot swapped = bestShot(s->nextBall->type); swapped.run >= 2) {
        s->swapBall();
        fire(swapped.angle);
    } else if (now.run >= 1) {
        fire(now.angle);
    } else {
        fire(emptyDirection(s->currentBall->type));
    }
    return shots_ > before;
}
