#include "Classes/shooting/ShotResolver.h"

#include "Classes/base/GamePi.h"
#include "Classes/chain/Ball.h"
#include "Classes/chain/Board.h"
#include "Classes/chain/ChainMotion.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/chain/PlayEffects.h"
#include "Classes/shooting/FunctionBallHandler.h"
#include "Classes/shooting/Matcher.h"
#include "Classes/track/CurvePoint.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr float kHitDistance = 56.0f;       // fired ball to a chain ball's curve point, inclusive
constexpr float kFunctionReach = 66.0f;     // a neighbouring function ball closer than this is hit
constexpr int kSpacing = ChainMotion::kSpacing;
constexpr int kRoomSteps = 55;              // neighbours at most this far apart are in the way
constexpr int kAttractGap = 29;             // same colours further apart than this attract
constexpr float kSlideSeconds = 0.2f;

const CurvePoint* pointOf(const DLinkList* chain, int index)
{
    return chain && chain->path ? chain->path->objectAtIndex(std::size_t(index)) : nullptr;
}

int pointCount(const DLinkList* chain) { return chain && chain->path ? int(chain->path->count()) : 0; }

// Where every chain ball stands on its path, in hit-test order (chains in order, rearmost first),
// gathered once per tick so that the flying balls are tested against a compact list.
void gatherChainPoints(Array<DLinkList>* chains, std::vector<ChainPoint>& out)
{
    out.clear();
    if (!chains) return;
    out.reserve(256);  // room for a long chain at once: growing ball by ball cost more than the test
    for (DLinkList* chain : *chains) {
        if (!chain->head) continue;
        const int count = pointCount(chain);
        for (MyNode* n = chain->head->next; n; n = n->next) {
            const int i = n->ball->currentPositionInCurve;
            if (ENGINE_FAIL_IF(i < 0 || i >= count, "index out of bound")) continue;
            out.push_back({chain->path->objectAtIndex(std::size_t(i))->position, n, chain});
        }
    }
}

} // namespace

ShotResolver::ShotResolver(Board& board, ChainMotion& motion, Matcher& matcher, FunctionBallHandler& functionBalls)
    : board_(board), motion_(motion), matcher_(matcher), functionBalls_(functionBalls), self_(std::make_shared<ShotResolver*>(this))
{
}

// ---- Flying balls ------------------------------------------------------------------------------

void ShotResolver::checkFlyingBallUpdate(float)
{
    Array<Ball>* flyingBalls = board_.flyingBalls;
    if (!flyingBalls || flyingBalls->empty()) return;
    std::vector<ChainPoint> points;
    bool stale = true;  // a hit changes the chains
    for (std::size_t i = flyingBalls->count(); i-- > 0;) {
        if (i >= flyingBalls->count()) continue;  // an effect may have shortened the list
        RefPtr<Ball> ball = flyingBalls->objectAtIndex(i);
        const Vec2 p = ball->getPosition();
        if (ball->active == 0.0f) {
            flyingBalls->removeObject(ball.get());
            continue;
        }
        if (stale) gatherChainPoints(board_.chains, points);
        stale = false;
        RefPtr<Ball> target = hitAmong(points, ball.get());
        if (!target) continue;
        stale = true;

        board_.playSound("sound/ydcollisionsnd.mp3");
        ball->unscheduleUpdate();
        ball->removeStreak();
        if (Ball::isFunctionBall(ball.get()) || Ball::isGoalOrColorBall(target.get())) {
            DLinkList* chain = target->list;
            flyingBalls->removeObject(ball.get());
            ball->explode();
            functionBalls_.onFunctionBall(ball.get(), target.get());
            motion_.attractFirstBallOrCheck(chain, true);
            continue;
        }

        DLinkList* chain = target->list;
        const int count = pointCount(chain);
        const int index = target->currentPositionInCurve;
        const CurvePoint* at = pointOf(chain, index);
        if (!at) {  // a target off its path has been reported by the hit test; drop the shot
            flyingBalls->removeObject(ball.get());
            board_.addToCachedBallArray(ball.get());
            continue;
        }
        // Back along the flight until the ball just touches the target's point.
        const float d = at->position.distance(p);
        const double a = double(ball->flyAngle) * kGamePi / 180.0;
        const Vec2 q(float(p.x - (kHitDistance - d) * std::cos(a)), float(p.y - (kHitDistance - d) * std::sin(a)));
        ball->setPosition(q);
        const CurvePoint* behind = pointOf(chain, index >= kSpacing ? index - kSpacing : 0);
        const CurvePoint* ahead = pointOf(chain, index + kSpacing - 1 < count - 1 ? index + kSpacing : count - 1);
        const int after = behind && ahead && behind->position.distance(q) > ahead->position.distance(q) ? 1 : 0;
        insertShootingBall(ball.get(), target.get(), after);
        flyingBalls->removeObject(ball.get());
    }
}

Ball* ShotResolver::checkCollision(Ball* ball)
{
    std::vector<ChainPoint> points;
    gatherChainPoints(board_.chains, points);
    return hitAmong(points, ball);
}

Ball* ShotResolver::hitAmong(const std::vector<ChainPoint>& points, Ball* ball)
{
    if (!ball) return nullptr;
    const Vec2 p = ball->getPosition();
    const ChainPoint* found = nullptr;
    // The first ball in reach in this order wins, not the nearest.
    for (const ChainPoint& c : points) {
        if ((c.at - p).lengthSquared() <= kHitDistance * kHitDistance && !board_.isUnderCrossSection(c.node->ball)) {
            found = &c;
            break;
        }
    }
    if (!found) return nullptr;
    MyNode* hitNode = found->node;
    Ball* hit = hitNode->ball;
    if (Ball::isFunctionBall(hit) || Ball::isFunctionBall(ball)) return hit;
    auto near = [&](const Ball* b) { return (b->getPosition() - p).lengthSquared() < kFunctionReach * kFunctionReach; };
    if (hitNode->prev && hitNode->prev != found->chain->head && Ball::isFunctionBall(hitNode->prev->ball))
        return near(hitNode->prev->ball) ? hitNode->prev->ball : hit;
    if (hitNode->next && Ball::isFunctionBall(hitNode->next->ball) && near(hitNode->next->ball)) return hitNode->next->ball;
    return hit;
}

// ---- Insertion ---------------------------------------------------------------------------------

void ShotResolver::insertShootingBall(Ball* ball, Ball* target, int after)
{
    DLinkList* chain = target ? target->list : nullptr;
    MyNode* node = chain ? chain->GetNode(target) : nullptr;
    const int count = pointCount(chain);
    if (!node || count == 0) return;
    const int i = target->currentPositionInCurve;
    int slot;
    if (after) {
        slot = i + kSpacing;
        if (node->next && node->next->ball->currentPositionInCurve <= i + kRoomSteps) motion_.listPushPair(ball, node->next->ball);
    } else if (node->prev == chain->head) {
        // Behind the first ball the marker is the neighbour: without room before it the shot
        // pushes the chain ahead, as between two balls. Slotted onto the marker, it pushed the
        // marker back a ball's length, and shots at the rear could hold a chain back for ever.
        const Ball* marker = chain->head->ball;
        const int j = marker ? marker->currentPositionInCurve : -1;
        if (j < 0 || i - j > kRoomSteps) {
            slot = i - kSpacing;
        } else {
            motion_.listPushPair(ball, target);
            slot = j + kSpacing;
        }
    } else {
        const int j = node->prev->ball->currentPositionInCurve;
        if (i - j > kRoomSteps) {
            slot = i - kSpacing;
        } else {
            motion_.listPushPair(ball, target);
            slot = j + kSpacing;
        }
    }
    if (slot < 0) slot = 0;
    if (slot > count - 1) slot = count - 1;

    const CurvePoint* cp = chain->path->objectAtIndex(std::size_t(slot));
    ball->setRotation(90.0f - cp->angle);
    ball->currentPositionInCurve = slot;
    ball->setUserData(chain);
    slidingBalls->addObject(ball);
    // The level may have ended before the slide does.
    ball->runAction(Sequence::create(MoveTo::create(kSlideSeconds, cp->position), CallFuncN::create([resolver = std::weak_ptr<ShotResolver*>(self_)](Node* n) {
        if (auto self = resolver.lock()) (*self)->flyingBallInsertFinishedCallback(n);
        else n->removeFromParentAndCleanup(true);
    })));
}

void ShotResolver::flyingBallInsertFinishedCallback(Node* node)
{
    RefPtr<Ball> ball = static_cast<Ball*>(node);
    auto* chain = static_cast<DLinkList*>(ball->getUserData());
    ball->setUserData(nullptr);
    const bool wasSliding = slidingBalls->containsObject(ball.get());
    slidingBalls->removeObject(ball.get());
    for (Array<Ball>* pair : *motion_.pushCollisionPairs) {
        if (pair->objectAtIndex(0) == ball.get()) {
            motion_.pushCollisionPairs->removeObject(pair);
            break;
        }
    }
    // A slide that outlived its level (or its chain) has nowhere to go.
    if (!wasSliding || !chain || !board_.chains->containsObject(chain) || !chain->head) {
        ball->removeFromParentAndCleanup(true);
        return;
    }

    const int index = ball->currentPositionInCurve;
    MyNode* place = chain->head->next;
    while (place && place->ball->currentPositionInCurve <= index) place = place->next;
    if (place) chain->InsertNode(ball.get(), place);
    else chain->AppendNode(ball.get());  // also the only ball of a chain that lost all the others
    MyNode* self = place ? place->prev : chain->tail;

    if (motion_.backwardSteps > 0) {
        motion_.doAttractBallAnyway(chain);
    } else {
        Ball* prev = self->prev != chain->head ? self->prev->ball : nullptr;
        Ball* next = self->next ? self->next->ball : nullptr;
        if (prev && prev->type == ball->type && index - prev->currentPositionInCurve > kAttractGap) motion_.addToBallAttracted(ball.get());
        if (next && next->type == ball->type && next->currentPositionInCurve - index > kAttractGap) motion_.addToBallAttracted(next);
    }
    if (matcher_.clearCheck(self, true) >= 3)
        if (PlayEffects* fx = board_.playEffects()) fx->shotCleared();
}

void ShotResolver::clearShots()
{
    auto takeOff = [](Ball* b) {
        b->unscheduleUpdate();
        b->removeStreak();
        b->stopAllActions();
        b->setUserData(nullptr);
        b->removeFromParentAndCleanup(true);
    };
    if (Array<Ball>* flyingBalls = board_.flyingBalls) {
        for (Ball* b : flyingBalls->snapshot()) takeOff(b);
        flyingBalls->removeAllObjects();
    }
    for (Ball* b : slidingBalls->snapshot()) takeOff(b);
    slidingBalls->removeAllObjects();
}
