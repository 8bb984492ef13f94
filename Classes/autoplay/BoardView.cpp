/*
 * Copies the live level into plain values, so a decision can be made without touching the game's
 * objects. Chains are walked from the node after the head, keeping their order, and the shooter's
 * three balls are read if present; absent ones leave the zero defaults.
 */
#include "Classes/autoplay/BoardView.h"

#include "Classes/chain/Ball.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/level/LevelManager.h"
#include "Classes/shooting/Shooter.h"
#include "Classes/track/CurvePoint.h"

namespace {

// functionType is read only for function balls; others report 0.
int kindOf(const Ball* b) { return Ball::isFunctionBall(b) ? b->functionType : 0; }

} // namespace

BoardView BoardView::capture(LevelManager& level, bool withBalls)
{
    BoardView view;
    view.playing = level.gameStatus == LevelManager::Playing && !level.isFinishing;
    view.allOut = level.motion.remainBallNum == 0;
    if (withBalls && level.chains) {
        for (DLinkList* chain : *level.chains) {
            SeenChain seen;
            if (chain->path) {
                seen.path.reserve(chain->path->count());
                // Every track point is copied, on screen or not, so a ball's curve index also
                // indexes this path.
                for (CurvePoint* p : *chain->path) seen.path.push_back(p->position);
            }
            if (chain->head)
                for (MyNode* n = chain->head->next; n; n = n->next) {
                    const Ball* b = n->ball;
                    // Skipped balls leave no gap in the list, so neighbours in seen.balls need not
                    // touch on the track; compare their indexes.
                    if (!onScreen(b->getPosition())) continue;
                    seen.balls.push_back({b->getPosition(), b->currentPositionInCurve, b->type, kindOf(b)});
                }
            view.chains.push_back(std::move(seen));
        }
    }
    if (const Shooter* s = level.shooter) {
        view.shooter.at = s->getPosition();
        if (s->currentBall) {
            view.shooter.loadedColour = s->currentBall->type;
            view.shooter.loadedKind = kindOf(s->currentBall);
            view.shooter.loadedReady = !s->currentBall->movingIn;
        }
        if (s->nextBall) {
            view.shooter.nextColour = s->nextBall->type;
            view.shooter.nextKind = kindOf(s->nextBall);
        }
        if (s->thirdBall) {
            view.shooter.thirdColour = s->thirdBall->type;
            view.shooter.thirdKind = kindOf(s->thirdBall);
        }
    }
    // One ball in flight and one sliding in give 2. A missing flyingBalls array counts as 0, while
    // slidingBalls must exist.
    view.ballsInAir = int((level.flyingBalls ? level.flyingBalls->count() : 0) + level.shots.slidingBalls->count());
    return view;
}
