#include "Classes/chain/ChainMotion.h"

#include "Classes/base/Random.h"
#include "Classes/chain/Ball.h"
#include "Classes/chain/Board.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/chain/PlayEffects.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/LevelCatalogue.h"
#include "engine/base/Log.h"

#include <cmath>

using namespace engine;

namespace {

int pathCount(const DLinkList* chain) { return chain && chain->path ? int(chain->path->count()) : 0; }

int indexOf(const Ball* b) { return b->currentPositionInCurve; }

} // namespace

ChainMotion::ChainMotion(Board& board, LevelClock& clock, Host& host)
    : pushCollisionPairs(Array<Array<Ball>>::create()), attractedBalls(Array<Ball>::create()), board_(board), clock_(clock),
      host_(host)
{
}

void ChainMotion::resetData()
{
    ballRollingNum = 0;
    remainBallNum = 0;
    maxSameColorNum = 4;
    minSameColorNum = 1;
    speed = 1;
    speedCarry_ = 0;
    sameColorBallCounter = 0;
    pauseTime = 0;
    functionBallCooldown = 14.0f;
    backwardSteps = 0;
    backwardPending = 0;
    attractAnyway = 0;
}

void ChainMotion::restart()
{
    timeElapsed = 0;
    slowDownElapsed_ = 0;
}

void ChainMotion::forgetChains()
{
    attractedBalls->removeAllObjects();
    pushCollisionPairs->removeAllObjects();
}

int ChainMotion::forwardSteps()
{
    // At speed 1 every tick moves one index, exactly as without a speed; other speeds carry the
    // fraction to the next tick.
    speedCarry_ += speed;
    const int steps = int(speedCarry_);
    speedCarry_ -= float(steps);
    return steps;
}

void ChainMotion::updateProgress()
{
    if (totalBallNum <= 0) return;
    if (PlayEffects* fx = board_.playEffects()) fx->updateProgressInfo(1.0f - float(remainBallNum) / float(totalBallNum));
}

// Takes a ball out of its chain and off the screen for good (pushed back past the start).
void ChainMotion::removeBallForGood(Ball* b)
{
    if (DLinkList* chain = b->list) chain->DeleteNode(b);
    b->list = nullptr;
    b->removeFromParentAndCleanup(true);
}

// The steps run in this order: compact, move, clear overlaps ahead, marker, hole.
void ChainMotion::pushBallFrom(DLinkList* chain, Ball* ball, int steps)
{
    if (!chain || !ball || !chain->head) return;
    MyNode* start = chain->GetNode(ball);
    const int count = pathCount(chain);
    if (!start || count == 0) return;
    const int last = count - 1;
    MyNode* front = compactGroup(start, last);
    // Overlaps ahead are cleared after the move, against where the group has arrived: cleared
    // before it, a group moving by more than its gap would pass the group ahead.
    MyNode* beyond = front->next;
    if (moveGroup(start, front, steps, last)) clearOverlapsAhead(front, last);
    else if (beyond) clearOverlapsAhead(beyond, last);  // the whole group left the chain
    trailMarker(chain, ball, steps, last);
    detectHole(chain, count);
}

// The group: touching balls from start on; overlaps inside it are spread to 28. Returns its front.
MyNode* ChainMotion::compactGroup(MyNode* start, int last)
{
    MyNode* front = start;
    while (front->next) {
        const int here = indexOf(front->ball);
        const int d = indexOf(front->next->ball) - here;
        if (d > kSpacing) break;
        if (d < kSpacing) front->next->ball->setCurrentPositionInCurve(std::min(here + kSpacing, last));
        front = front->next;
    }
    return front;
}

// Overlaps beyond the group are cleared too; groups ahead do not move otherwise.
void ChainMotion::clearOverlapsAhead(MyNode* front, int last)
{
    for (MyNode* n = front; n->next; n = n->next) {
        const int here = indexOf(n->ball);
        if (indexOf(n->next->ball) - here < kSpacing) n->next->ball->setCurrentPositionInCurve(std::min(here + kSpacing, last));
    }
}

// Moves the group. Balls pushed back past the start leave the chain and count as not emitted.
// False when the front ball left too (the whole group went back past the start).
bool ChainMotion::moveGroup(MyNode* start, MyNode* front, int steps, int last)
{
    bool frontStays = true;
    for (MyNode* n = start;;) {
        MyNode* next = n->next;
        const bool isFront = n == front;
        const int to = indexOf(n->ball) + steps;
        if (to < 0) {
            removeBallForGood(n->ball);
            if (!isFront) debugLog("remove balls because of move backwards");
            else frontStays = false;
            ++remainBallNum;
            host_.ballsReturnedToEmit();
        } else {
            n->ball->setCurrentPositionInCurve(std::min(to, last));
        }
        if (isFront) break;
        n = next;
    }
    return frontStays;
}

// The marker trails the first ball; it follows a push only when the push started at the first ball.
void ChainMotion::trailMarker(DLinkList* chain, const Ball* pushed, int steps, int last)
{
    Ball* marker = chain->head->ball;
    Ball* first = chain->firstBall();
    if (!marker || !first) return;
    const int m = indexOf(marker);
    const int f = indexOf(first);
    auto moveMarker = [&](int by) {
        if (m + by < 0) marker->currentPositionInCurve = -1;  // not on the path any more
        else marker->setCurrentPositionInCurve(std::min(m + by, last));
    };
    if (m < 0) {
        if (f > kSpacing - 1) {
            debugLog("only once 0 for head.................................................................................");
            marker->setCurrentPositionInCurve(f - kSpacing);
        }
    } else if (first == pushed) {
        const int d = f - m;
        if (d <= kSpacing - 1 && f > kSpacing - 1) {
            debugLog("only once for head.................................................................................");
            marker->setCurrentPositionInCurve(f - kSpacing);
        } else if (d <= kSpacing - 1 || !(steps < 0 && backwardSteps == 0)) {
            moveMarker(steps);
        }
    }
}

// The front has reached the hole: normal motion ends for good, the roll-out begins.
void ChainMotion::detectHole(DLinkList* chain, int count)
{
    Ball* frontBall = chain->lastBall();
    if (!frontBall || indexOf(frontBall) < count - kHoleMargin) return;
    host_.stopShooting();
    clock_.unschedule(LevelTick::MoveNormal);
    // A fast roll-in still running would hand over to normal motion later; it ends here too.
    clock_.unschedule(LevelTick::MoveFast);
    if (!clock_.isScheduled(LevelTick::RollOut)) clock_.schedule(LevelTick::RollOut, kTickInterval);
}

int ChainMotion::getSameColorBall(DLinkList* chain)
{
    Ball* first = chain ? chain->firstBall() : nullptr;
    if (!first) return 0;
    if (!Ball::isColorType(first->type)) return 10000;
    int n = 0;
    for (MyNode* p = chain->head->next; p && p->ball->type == first->type; p = p->next) ++n;
    return n;
}

void ChainMotion::drawRunLength(bool simpleOnly)
{
    const float r = float(random01());
    const float r2 = float(random01());
    const float hi = float(maxSameColorNum);
    const float lo = float(minSameColorNum);
    if (!simpleOnly && levelDrawsMostlyLongRuns(board_.playedLevel) && r > 0.4f)
        sameColorBallCounter = int(std::floor(r2 * (hi + lo) * 0.5f + (hi + lo) * 0.5f));
    else
        sameColorBallCounter = int(std::floor(r2 * (hi - lo) + lo));
    debugLog("sameColorBallCounter=%d", sameColorBallCounter);
}

// One new ball at the rear of the chain, its colour by the run rule. Fast balls are new and go 28
// behind the first ball; normal ones come from the cache at index 0.
void ChainMotion::emitBall(DLinkList* chain, bool fast)
{
    Ball* first = chain->firstBall();
    const int reference = first ? first->type : int(Ball::getRandomBallType());
    Ball* b = nullptr;
    --remainBallNum;
    if (fast) {
        --ballRollingNum;
        b = Ball::create();
        debugLog("balltype=%d", b->type);
    } else {
        b = board_.getBallFromCachedBallArray(NoType);
    }
    if (sameColorBallCounter == 0) drawRunLength(fast);
    const int n = getSameColorBall(chain);
    if (n < sameColorBallCounter) {
        b->type = reference;
    } else if (n == sameColorBallCounter) {
        sameColorBallCounter = 0;
        do b->type = Ball::getRandomBallType();
        while (b->type == reference);
    }
    if (fast) debugLog("after that balltype=%d", b->type);
    chain->InsertNode(b);
    if (fast) {
        b->currentPositionInCurve = first ? indexOf(first) - kSpacing : 0;
        b->setPosition(board_.parkingPosition);
        board_.addBall(b, 300);
    }
}

void ChainMotion::attachMarker(DLinkList* chain)
{
    Ball* marker = Ball::createWithType(LastBall);
    marker->setPosition(board_.parkingPosition);
    board_.addBall(marker, 300);
    marker->list = chain;
    chain->head->ball = marker;
    marker->currentPositionInCurve = -1;
    marker->setScale(0.6f);
}

void ChainMotion::moveBallFastUpdate(float dt)
{
    for (DLinkList* chain : board_.chains->snapshot()) {
        if (ballRollingNum > 0) {
            int stepsToMove = 14;
            if (ballRollingNum <= 20) {
                timeElapsed += dt;
                stepsToMove = int(14.0f - 7.0f * timeElapsed);
                if (stepsToMove < 1) stepsToMove = 1;
            }
            debugLog("ballRollingNum=%d len=%d,stepsToMove=%d,timeElapsed=%f", ballRollingNum, chain->GetLength(),
                     stepsToMove, double(timeElapsed));
            Ball* first = chain->firstBall();
            if (!first) {
                emitBall(chain, true);  // every ball was cleared: start again at the beginning
                continue;
            }
            pushBallFrom(chain, first, stepsToMove);
            first = chain->firstBall();
            if (first && indexOf(first) > kSpacing - 1) emitBall(chain, true);
        } else {
            clock_.unschedule(LevelTick::MoveFast);
            clock_.schedule(LevelTick::MoveNormal, kTickInterval);
            timeElapsed = 0;
        }
    }
    updateProgress();
}

// Function balls appear by turning a rolling ball: a roll every 10 s (14 s after a near miss) once
// the chain is longer than 9 balls.
void ChainMotion::rollFunctionBall(DLinkList* chain)
{
    const float u = float(random01());
    if (chain->GetLength() > 9 && u <= 0.5f) {
        functionBallCooldown = 10.0f;
        host_.generateFunctionBall(Ball::getRandomFunctionBallType());
    } else if (chain->GetLength() > 9 && u <= 0.55f) {
        functionBallCooldown = 14.0f;
    } else {
        functionBallCooldown = 10.0f;
    }
}

void ChainMotion::moveBallNormalUpdate(float dt)
{
    if (pauseTime > 0) {
        pauseTime -= dt;
        return;
    }
    if (functionBallCooldown > 0) functionBallCooldown -= dt;

    bool anyBall = false;
    for (DLinkList* chain : *board_.chains) anyBall = anyBall || !chain->isEmpty();
    if (!anyBall && remainBallNum == 0) {
        // A chain cleared before its marker came (the last ball emitted and cleared between two
        // ticks) still runs one into the hole: the finish waits for every chain's run, and
        // without a marker that run would never end.
        for (DLinkList* chain : *board_.chains)
            if (chain->head && !chain->head->ball) attachMarker(chain);
        host_.chainsCleared();
    } else {
        for (DLinkList* chain : board_.chains->snapshot()) {
            if (backwardSteps > 0 && chain->GetLength() > 2) {
                backwardSteps -= 4;
                pushBallFrom(chain, chain->firstBall(), -4);
            } else {
                backwardSteps = 0;
                const int steps = forwardSteps();
                if (Ball* first = chain->firstBall(); first && steps > 0) pushBallFrom(chain, first, steps);
                if (functionBallCooldown <= 0) rollFunctionBall(chain);
            }
            Ball* first = chain->firstBall();
            if (remainBallNum > 0 && (!first || indexOf(first) > kSpacing - 1)) emitBall(chain, false);
            else if (remainBallNum == 0 && chain->head && !chain->head->ball) attachMarker(chain);
        }
    }
    updateProgress();
}

// ---- Attraction --------------------------------------------------------------------------------

void ChainMotion::addToBallAttracted(Ball* b)
{
    debugLog("addToBallAttracted invoked!");
    attractedBalls->addObject(b);
    clock_.schedule(LevelTick::DoAttract, 1.0f, 0, 0.2f);
}

void ChainMotion::doAttractBall(float)
{
    clock_.schedule(LevelTick::Attract, kTickInterval);
}

void ChainMotion::doAttractBallCheck(DLinkList* chain)
{
    if (!chain || chain->isEmpty()) return;
    Ball* marker = chain->head->ball;
    Ball* first = chain->firstBall();
    if (marker && first && indexOf(first) - indexOf(marker) > kSpacing) addToBallAttracted(first);
    for (MyNode* a = chain->head->next; a && a->next; a = a->next) {
        Ball* behind = a->ball;
        Ball* ahead = a->next->ball;
        if (indexOf(ahead) - indexOf(behind) > kSpacing && ahead->type == behind->type) attractedBalls->addObject(ahead);
    }
    if (!attractedBalls->empty()) {
        attractAnyway = 1;
        clock_.schedule(LevelTick::Attract, kTickInterval);
    }
}

void ChainMotion::doAttractBallAnyway(DLinkList* chain)
{
    if (!chain || chain->isEmpty()) return;
    Ball* marker = chain->head->ball;
    MyNode* a = marker ? chain->head : chain->head->next;
    for (; a && a->next; a = a->next) {
        if (indexOf(a->next->ball) - indexOf(a->ball) > kSpacing) attractedBalls->addObject(a->next->ball);
    }
    if (!attractedBalls->empty()) {
        attractAnyway = 1;
        clock_.schedule(LevelTick::Attract, kTickInterval);
    } else if (backwardPending) {
        backwardPending = 0;
        backwardSteps = kBackwardRun;
    }
}

void ChainMotion::attractFirstBallOrCheck(DLinkList* chain, bool checkOtherwise)
{
    if (!chain || !chain->head) return;
    Ball* marker = chain->head->ball;
    Ball* first = chain->firstBall();
    if (marker && first && first->currentPositionInCurve - marker->currentPositionInCurve > kSpacing)
        addToBallAttracted(first);
    else if (checkOtherwise)
        doAttractBallCheck(chain);
}

void ChainMotion::attractBallUpdate(float)
{
    if (attractedBalls->empty()) {
        clock_.unschedule(LevelTick::Attract);
        return;
    }
    for (std::size_t i = attractedBalls->count(); i-- > 0;) {
        if (i >= attractedBalls->count()) continue;  // a clear below may have changed the list
        RefPtr<Ball> ball = (*attractedBalls)[i];
        DLinkList* chain = ball->list;
        MyNode* node = chain ? chain->GetNode(ball.get()) : nullptr;
        if (!node) {
            attractedBalls->removeObjectAtIndex(i);
            continue;
        }
        MyNode* pred = node->prev;
        if (!(pred == chain->head || pred->ball->type == ball->type || attractAnyway)) {
            attractedBalls->removeObjectAtIndex(i);
            continue;
        }
        // The chain behind may have caught up since the ball was listed: a pull would take it behind
        // the ball before it. Its gap is closed already.
        const bool closedAlready = pred != chain->head && indexOf(ball.get()) - indexOf(pred->ball) <= kSpacing;
        if (!closedAlready) pushBallFrom(chain, ball.get(), -4);
        node = chain->GetNode(ball.get());
        if (!node) continue;
        pred = node->prev;
        Ball* p = pred == chain->head ? chain->head->ball : pred->ball;
        if (!p) continue;
        if (indexOf(ball.get()) - indexOf(p) > kSpacing) continue;
        // The gap has closed.
        board_.playSound("sound/ydcollisionsnd.mp3");
        attractedBalls->removeObjectAtIndex(i);
        if (attractedBalls->empty()) {
            attractAnyway = 0;
            if (backwardPending) {
                backwardPending = 0;
                backwardSteps = kBackwardRun;
            }
            clock_.unschedule(LevelTick::Attract);
        }
        if (ball->type == p->type) host_.clearCheck(pred, true);
    }
}

// ---- Push for an incoming ball -----------------------------------------------------------------

void ChainMotion::listPushPair(Ball* incoming, Ball* toPush)
{
    Array<Ball>* pair = Array<Ball>::create();
    pair->addObject(incoming);
    pair->addObject(toPush);
    pushCollisionPairs->addObject(pair);
    clock_.schedule(LevelTick::PushCollision, kTickInterval);
}

void ChainMotion::checkPushCollisionUpdate(float)
{
    if (pushCollisionPairs->empty()) {
        clock_.unschedule(LevelTick::PushCollision);
        return;
    }
    for (Array<Ball>* pair : pushCollisionPairs->snapshot()) {
        Ball* incoming = pair->objectAtIndex(0);
        Ball* toPush = pair->objectAtIndex(1);
        if (!incoming || !toPush) continue;
        DLinkList* chain = toPush->list;
        const int count = pathCount(chain);
        const int index = indexOf(toPush);
        if (count == 0 || index < 0 || index >= count) continue;
        const Vec2 p = incoming->getPosition();
        int i = 0;
        while ((*chain->path)[std::size_t(index + i)]->position.distance(p) < 56.0f) {
            ++i;
            if (index + i >= count) {
                i = count - 1 - index;
                break;
            }
        }
        if (i > 0 && chain->GetNode(toPush)) pushBallFrom(chain, toPush, i);
    }
}

// ---- Slow-down ---------------------------------------------------------------------------------

void ChainMotion::halfSpeedRolling()
{
    // Only a running normal motion slows down; rescheduling it would start it during the roll-in
    // or the roll-out.
    if (clock_.isScheduled(LevelTick::MoveNormal)) clock_.schedule(LevelTick::MoveNormal, kSlowTickInterval);
    clock_.schedule(LevelTick::RestoreSpeed, 0);
}

void ChainMotion::restoreRollingSpeed(float dt)
{
    slowDownElapsed_ += dt;
    if (slowDownElapsed_ <= 7.0f) return;
    clock_.unschedule(LevelTick::RestoreSpeed);
    if (clock_.isScheduled(LevelTick::MoveNormal)) clock_.schedule(LevelTick::MoveNormal, kTickInterval);
    slowDownElapsed_ = 0;
}

// ---- Roll-out into the hole --------------------------------------------------------------------

void ChainMotion::ballRollingOut(float)
{
    host_.stopShooting();
    // A shot still in flight when the front reached the hole may clear what was left: with no ball
    // to roll in, the walk below would never report the chain in the hole, and the level would
    // never end. The hole was reached, so the level is lost as it would be.
    bool anyBall = false;
    for (DLinkList* chain : *board_.chains) anyBall = anyBall || !chain->isEmpty();
    if (!anyBall) {
        clock_.unschedule(LevelTick::RollOut);
        host_.chainsInHole();
        return;
    }
    for (DLinkList* chain : board_.chains->snapshot()) {
        if (!chain->head) continue;
        if (!chain->head->ball) attachMarker(chain);
        Ball* marker = chain->head->ball;
        const int count = pathCount(chain);
        const int last = count - 1;
        for (MyNode* node = chain->tail; node && node != chain->head;) {
            MyNode* pred = node->prev;
            Ball* b = node->ball;
            if (indexOf(b) > count - 15) {
                // Into the hole.
                b->shrink();
                chain->DeleteNode(node);
                b->list = nullptr;
                if (chain->isEmpty()) {
                    clock_.unschedule(LevelTick::RollOut);
                    host_.chainsInHole();
                    break;
                }
                node = pred;
                continue;
            }
            if (pred != chain->head && indexOf(b) - indexOf(pred->ball) <= kSpacing - 1) {
                const int target = indexOf(pred->ball) + kSpacing;
                if (target > last) {
                    b->setCurrentPositionInCurve(last);
                    if (indexOf(b) - indexOf(pred->ball) <= kSpacing - 1) pred->ball->setCurrentPositionInCurve(indexOf(b) - kSpacing);
                } else {
                    b->setCurrentPositionInCurve(target);
                }
            }
            const Ball* behind = pred == chain->head ? marker : pred->ball;
            if (indexOf(b) - indexOf(behind) <= kSpacing && indexOf(b) + 5 < last) b->setCurrentPositionInCurve(indexOf(b) + 6);
            // The walk runs from the front back: a ball spread out or moved on here must not reach
            // the balls ahead, which have had their turn. They make room instead.
            if (node->next && indexOf(node->next->ball) - indexOf(b) < kSpacing) clearOverlapsAhead(node, last);
            node = pred;
        }
        if (indexOf(marker) + 7 < last) {
            Ball* first = chain->firstBall();
            if (indexOf(marker) < 0) {
                if (first && indexOf(first) > kSpacing - 1) marker->setCurrentPositionInCurve(indexOf(first) - kSpacing);
            } else {
                marker->setCurrentPositionInCurve(indexOf(marker) + 6);
            }
        } else {
            // The marker goes into the hole too; the chain lets go of it so it never points at a
            // ball that has removed itself.
            chain->head->ball = nullptr;
            marker->list = nullptr;
            marker->shrink();
        }
    }
}
