// The level manager's shots: the flying-ball test, hits, insertion, match clearing and scoring.
// Function-ball effects and their appearance are in LevelManagerFunctionBall.cpp.
#include "Classes/level/LevelManager.h"

#include "Classes/chain/Ball.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/ui/KivNumber.h"
#include "Classes/level/PlayEffects.h"
#include "Classes/shooting/Shooter.h"
#include "Classes/profile/SoundEffect.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/base/Log.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

Scheduler* ticks() { return Director::getInstance()->getScheduler(); }

constexpr float kHitDistance = 56.0f;       // fired ball to a chain ball's curve point, inclusive
constexpr float kFunctionReach = 66.0f;     // a neighbouring function ball closer than this is hit
constexpr int kRoomSteps = 55;              // neighbours at most this far apart are in the way
constexpr int kAttractGap = 29;             // same colours further apart than this attract
constexpr int kRunGap = 29;                 // neighbours of one run are at most this far apart
constexpr float kSlideSeconds = 0.2f;
constexpr double kPi = 3.1415926;

bool isGoalOrColour(const Ball* b) { return b && (b->functionType == GoalBall || b->functionType == ColorBall); }

const CurvePoint* pointOf(const DLinkList* chain, int index)
{
    // Null when there is no chain or it has no path, so callers test the result before using it.
    return chain && chain->path ? chain->path->objectAtIndex(std::size_t(index)) : nullptr;
}

int pointCount(const DLinkList* chain) { return chain && chain->path ? int(chain->path->count()) : 0; }

} // namespace

// Where every chain ball stands on its path, in hit-test order (chains in order, rearmost first),
// gathered once per tick so that the flying balls are tested against a compact list.
struct ChainPoint {
    Vec2 at;
    MyNode* node;
    DLinkList* chain;
};

static void gatherChainPoints(Array<DLinkList>* chains, std::vector<ChainPoint>& out)
{
    out.clear();
    if (!chains) return;
    out.reserve(256);  // room for a long chain at once: growing ball by ball cost more than the test
    for (DLinkList* chain : *chains) {
        // A chain without a head has no list to walk.
        if (!chain->head) continue;
        const int count = pointCount(chain);
        // The head node is a marker and not a ball in play, so the walk starts behind it.
        for (MyNode* n = chain->head->next; n; n = n->next) {
            const int i = n->ball->currentPositionInCurve;
            ENGINE_ASSERT(i < count, "index out of bound");
            // Where the assertion is compiled out, a ball beyond the path's end is skipped here; a
            // negative position passes the assertion and is skipped in either case. Such balls
            // cannot be hit.
            if (i < 0 || i >= count) continue;
            out.push_back({chain->path->objectAtIndex(std::size_t(i))->position, n, chain});
        }
    }
}

// Null when there is no game layer or it does not implement PlayEffects, so callers must test the
// result.
PlayEffects* LevelManager::playEffects() const { return dynamic_cast<PlayEffects*>(gameLayer); }

void LevelManager::attractFirstBallOrCheck(DLinkList* chain, bool checkOtherwise)
{
    if (!chain || !chain->head) return;
    Ball* marker = chain->head->ball;
    Ball* first = chain->firstBall();
    // The gap is measured from the head's marker ball to the first real ball. Only a gap above
    // kSpacing makes the first ball attracted; otherwise checkOtherwise decides whether the rest
    // of the chain is examined.
    if (marker && first && first->currentPositionInCurve - marker->currentPositionInCurve > kSpacing)
        addToBallAttracted(first);
    else if (checkOtherwise)
        doAttractBallCheck(chain);
}

// ---- Flying balls ------------------------------------------------------------------------------

void LevelManager::checkFlyingBallUpdate(float)
{
    if (!flyingBalls || flyingBalls->empty()) return;
    std::vector<ChainPoint> points;
    bool stale = true;  // a hit changes the chains
    // Runs from the back, so removing the ball at i does not shift those still to be visited.
    for (std::size_t i = flyingBalls->count(); i-- > 0;) {
        if (i >= flyingBalls->count()) continue;  // an effect may have shortened the list
        // Holds the ball through the whole pass, since the branches below take it out of the list
        // before they are done with it.
        RefPtr<Ball> ball = flyingBalls->objectAtIndex(i);
        const Vec2 p = ball->getPosition();
        // An inactive ball only leaves the list; it is not tested against the chains.
        if (ball->active == 0.0f) {
            flyingBalls->removeObject(ball.get());
            continue;
        }
        // Gathered on the first active ball and again only after a hit: three flying balls that
        // all miss share one list.
        if (stale) gatherChainPoints(chains, points);
        stale = false;
        RefPtr<Ball> target = hitAmong(points, ball.get());
        if (!target) continue;
        stale = true;

        playSoundEffect("sound/ydcollisionsnd.mp3");
        ball->unscheduleUpdate();
        ball->removeStreak();
        // A function ball on either side, or a goal or colour ball as target, means the shot is
        // not inserted: it explodes and the handler takes over.
        if (Ball::isFunctionBall(ball.get()) || isGoalOrColour(target.get())) {
            // Read before the handler runs, as the effect may take the target out of its chain.
            DLinkList* chain = target->list;
            flyingBalls->removeObject(ball.get());
            ball->explode();
            onFunctionBall(ball.get(), target.get());
            attractFirstBallOrCheck(chain, true);
            continue;
        }

        DLinkList* chain = target->list;
        const int count = pointCount(chain);
        const int index = target->currentPositionInCurve;
        const CurvePoint* at = pointOf(chain, index);
        if (!at) {  // a target off its path has been reported by the hit test; drop the shot
            flyingBalls->removeObject(ball.get());
            addToCachedBallArray(ball.get());
            continue;
        }
        // Back along the flight until the ball just touches the target's point.
        const float d = at->position.distance(p);
        const double a = double(ball->flyAngle) * kPi / 180.0;
        // The hit test guarantees d is at most 56, so the shift is never forwards. With flyAngle 0
        // and d 40 the ball moves back 16 units along x.
        const Vec2 q(float(p.x - (kHitDistance - d) * std::cos(a)), float(p.y - (kHitDistance - d) * std::sin(a)));
        ball->setPosition(q);
        const CurvePoint* behind = pointOf(chain, index >= kSpacing ? index - kSpacing : 0);
        const CurvePoint* ahead = pointOf(chain, index + kSpacing - 1 < count - 1 ? index + kSpacing : count - 1);
        // Compares the ball's distance to the points one spacing behind and ahead of the target,
        // both held within the path. Nearer to the one ahead gives 1, insertion ahead of the
        // target; a tie gives 0, behind it.
        const int after = behind && ahead && behind->position.distance(q) > ahead->position.distance(q) ? 1 : 0;
        insertShootingBall(ball.get(), target.get(), after);
        flyingBalls->removeObject(ball.get());
    }
}

Ball* LevelManager::checkCollision(Ball* ball)
{
    std::vector<ChainPoint> points;
    // Gathers a fresh list for this one ball; the per-tick test shares its list between balls
    // instead.
    gatherChainPoints(chains, points);
    return hitAmong(points, ball);
}

Ball* LevelManager::hitAmong(const std::vector<ChainPoint>& points, Ball* ball)
{
    if (!ball) return nullptr;
    const Vec2 p = ball->getPosition();
    const ChainPoint* found = nullptr;
    // The first ball in reach in this order wins, not the nearest.
    for (const ChainPoint& c : points) {
        // Compares squares to spare the root: up to 56 * 56 = 3136 is a hit. Balls under a
        // crossing section are passed over, so a later ball in the list can still be hit.
        if ((c.at - p).lengthSquared() <= kHitDistance * kHitDistance && !isUnderCrossSection(c.node->ball)) {
            found = &c;
            break;
        }
    }
    if (!found) return nullptr;
    MyNode* hitNode = found->node;
    Ball* hit = hitNode->ball;
    // When either ball is a function ball the hit stands, and its neighbours are not looked at.
    if (Ball::isFunctionBall(hit) || Ball::isFunctionBall(ball)) return hit;
    auto near = [&](const Ball* b) { return (b->getPosition() - p).lengthSquared() < kFunctionReach * kFunctionReach; };
    // The neighbour behind is asked first, and the one ahead counts only when the one behind is
    // not a function ball. The head is excluded because its ball is only the marker. Reach is
    // measured from the neighbour's drawn position, not its curve point.
    if (hitNode->prev && hitNode->prev != found->chain->head && Ball::isFunctionBall(hitNode->prev->ball))
        return near(hitNode->prev->ball) ? hitNode->prev->ball : hit;
    if (hitNode->next && Ball::isFunctionBall(hitNode->next->ball) && near(hitNode->next->ball)) return hitNode->next->ball;
    return hit;
}

// ---- Insertion ---------------------------------------------------------------------------------

void LevelManager::listPushPair(Ball* incoming, Ball* toPush)
{
    Array<Ball>* pair = Array<Ball>::create();
    // The incoming ball must stay at index 0: flyingBallInsertFinishedCallback finds the pair by
    // it when the slide ends.
    pair->addObject(incoming);
    pair->addObject(toPush);
    pushCollisionPairs->addObject(pair);
    ticks()->schedule(this, &LevelManager::checkPushCollisionUpdate, kTickInterval);
}

// Chooses the path index where the shot will sit, asks for a neighbour to be pushed if it is in
// the way, and starts the slide there. The ball joins the chain's list only when the slide ends.
void LevelManager::insertShootingBall(Ball* ball, Ball* target, int after)
{
    DLinkList* chain = target ? target->list : nullptr;
    MyNode* node = chain ? chain->GetNode(target) : nullptr;
    const int count = pointCount(chain);
    if (!node || count == 0) return;
    const int i = target->currentPositionInCurve;
    int slot;
    if (after) {
        slot = i + kSpacing;
        // With the target at 200, a next ball at 250 is within 55 and gets pushed, while one at
        // 260 is left alone.
        if (node->next && node->next->ball->currentPositionInCurve <= i + kRoomSteps) listPushPair(ball, node->next->ball);
    } else if (node->prev == chain->head) {
        // Nothing stands behind the target, so no push is needed.
        slot = i - kSpacing;
    } else {
        const int j = node->prev->ball->currentPositionInCurve;
        // With the target at 200 and the ball behind at 140, the gap of 60 has room and the slot
        // is measured back from the target. With that ball at 150 the gap of 50 is too small: the
        // target is pushed and the slot is measured forward from 150.
        if (i - j > kRoomSteps) {
            slot = i - kSpacing;
        } else {
            listPushPair(ball, target);
            slot = j + kSpacing;
        }
    }
    // Near either end of the path the slot can fall outside it, so it is clamped to the first or
    // last point before the lookup.
    if (slot < 0) slot = 0;
    if (slot > count - 1) slot = count - 1;

    const CurvePoint* cp = chain->path->objectAtIndex(std::size_t(slot));
    ball->setRotation(90.0f - cp->angle);
    // Set at once although the ball is still sliding: the callback finds its place in the chain by
    // this index.
    ball->currentPositionInCurve = slot;
    // Carries the chain to the callback, which checks that it is still among the level's chains
    // before using it.
    ball->setUserData(chain);
    slidingBalls->addObject(ball);
    // The callback goes through the singleton: the level may have ended before the slide does.
    ball->runAction(Sequence::create(MoveTo::create(kSlideSeconds, cp->position), CallFuncN::create([](Node* n) {
        LevelManager::sharedLevelManager()->flyingBallInsertFinishedCallback(n);
    })));
}

void LevelManager::flyingBallInsertFinishedCallback(Node* node)
{
    RefPtr<Ball> ball = static_cast<Ball*>(node);
    auto* chain = static_cast<DLinkList*>(ball->getUserData());
    ball->setUserData(nullptr);
    // Read before the removal below. It is false when clearShots has emptied the list meanwhile,
    // and then the ball is discarded.
    const bool wasSliding = slidingBalls->containsObject(ball.get());
    slidingBalls->removeObject(ball.get());
    for (Array<Ball>* pair : *pushCollisionPairs) {
        if (pair->objectAtIndex(0) == ball.get()) {
            // The loop must end right after this, since the array being walked has changed.
            pushCollisionPairs->removeObject(pair);
            break;
        }
    }
    // A slide that outlived its level (or its chain) has nowhere to go.
    if (!wasSliding || !chain || !chains->containsObject(chain) || !chain->head) {
        ball->removeFromParentAndCleanup(true);
        return;
    }

    const int index = ball->currentPositionInCurve;
    // Finds the first ball further along than the new one; a ball at the same index stays behind
    // it. With balls at 10, 40 and 70, a shot at 40 goes in between 40 and 70.
    MyNode* place = chain->head->next;
    while (place && place->ball->currentPositionInCurve <= index) place = place->next;
    if (place) chain->InsertNode(ball.get(), place);
    else chain->AppendNode(ball.get());  // also the only ball of a chain that lost all the others
    // InsertNode puts the ball directly before place, so its own node is place's prev; an appended
    // ball is the tail.
    MyNode* self = place ? place->prev : chain->tail;

    if (backwardSteps > 0) {
        doAttractBallAnyway(chain);
    } else {
        Ball* prev = self->prev != chain->head ? self->prev->ball : nullptr;
        Ball* next = self->next ? self->next->ball : nullptr;
        // Across a gap between equal colours, the ball on the forward side is the one marked. With
        // the previous ball at 100 and this one at 130, the gap of 30 exceeds 29 and this ball is
        // attracted; for a gap ahead it is the next ball.
        if (prev && prev->type == ball->type && index - prev->currentPositionInCurve > kAttractGap) addToBallAttracted(ball.get());
        if (next && next->type == ball->type && next->currentPositionInCurve - index > kAttractGap) addToBallAttracted(next);
    }
    clearCheck(self, true);
}

void LevelManager::clearShots()
{
    auto takeOff = [](Ball* b) {
        b->unscheduleUpdate();
        b->removeStreak();
        // Stopping the slide also drops the callback queued at its end, so a removed ball is not
        // inserted later.
        b->stopAllActions();
        b->setUserData(nullptr);
        b->removeFromParentAndCleanup(true);
    };
    // The flying list may not exist yet; the sliding list is used without a test, so it must
    // exist.
    if (flyingBalls) {
        for (Ball* b : flyingBalls->snapshot()) takeOff(b);
        flyingBalls->removeAllObjects();
    }
    for (Ball* b : slidingBalls->snapshot()) takeOff(b);
    slidingBalls->removeAllObjects();
    endDyeWave(false);
    endLightningStrike(false);
}

// ---- Matching ----------------------------------------------------------------------------------

int LevelManager::clearCheck(MyNode* node, bool clear)
{
    // A missing node, ball or list counts as no run.
    if (!node || !node->ball || !node->ball->list) return 0;
    DLinkList* chain = node->ball->list;
    Ball* pivot = node->ball;
    const int colour = pivot->type;
    // Gaps end a run only when clearing: 29 still joins, 30 breaks. A mere count looks across
    // gaps, to tell what would meet once they close. Goal and colour balls end a run even when
    // their type matches.
    auto breaksRun = [&](const Ball* b, int gap) { return b->type != colour || isGoalOrColour(b) || (clear && gap > kRunGap); };
    auto index = [](const MyNode* n) { return n->ball->currentPositionInCurve; };
    // Counted first: most checks find no run, and they need no list of it.
    int ahead = 0;
    for (const MyNode* n = node; n->next && !breaksRun(n->next->ball, index(n->next) - index(n)); n = n->next) ++ahead;
    int behind = 0;
    // Ends on the rearmost ball of the run, from which clearBall deletes forwards.
    MyNode* first = node;
    for (; first->prev && first->prev != chain->head && !breaksRun(first->prev->ball, index(first) - index(first->prev));
         first = first->prev)
        ++behind;

    const int size = 1 + ahead + behind;
    // The pivot with one ball ahead and one behind already makes 3 and clears.
    if (size >= 3 && clear) {
        // The pivot, the balls ahead (nearest first), then the balls behind (nearest first).
        Array<Ball>* balls = Array<Ball>::create();
        balls->addObject(pivot);
        MyNode* n = node->next;
        for (int k = 0; k < ahead; ++k, n = n->next) balls->addObject(n->ball);
        n = node->prev;
        for (int k = 0; k < behind; ++k, n = n->prev) balls->addObject(n->ball);
        clearBall(first, balls);
    }
    // The size before any clearing, so callers see the run's length even though its nodes are
    // gone.
    return size;
}

void LevelManager::playClearSound()
{
    static const char* const ladder[] = {"sound/ydcombosnd.mp3", "sound/ydcombo1snd.mp3", "sound/ydcombo2snd.mp3",
                                         "sound/ydcombo3snd.mp3", "sound/ydcombo4snd.mp3"};
    if (combos <= 1) {
        playSoundEffect("sound/ydmovesnd.mp3");
        return;
    }
    // The second clear in a row plays the first sound of the ladder; from the sixth on the last
    // one repeats.
    playSoundEffect(ladder[combos - 2 < 4 ? combos - 2 : 4]);
    if (PlayEffects* fx = playEffects()) {
        fx->addGold(combos);
        fx->displayCombos(combos);
    }
}

void LevelManager::clearBall(MyNode* first, Array<Ball>* group)
{
    if (!first || !first->ball || !group || group->empty()) return;
    DLinkList* chain = first->ball->list;
    // Keeps the group alive while the effects below run.
    RefPtr<Array<Ball>> balls = group;
    // The ball behind the run, held so that it can be found again after the effects.
    RefPtr<Ball> behind = first->prev != chain->head ? first->prev->ball : nullptr;

    // Raised before the sound, which picks its step from the new count.
    combos += 1;
    playClearSound();

    MyNode* n = first;
    for (std::size_t k = 0; k < balls->count() && n; ++k) {
        // Read before the node is deleted, as the walk could not go on from it afterwards.
        MyNode* following = n->next;
        chain->DeleteNode(n);
        n = following;
    }
    // The middle is taken in group order, which starts at the pivot: for five balls it is the
    // element at index 2, not necessarily the middle one on the path.
    showClearBallScore(int(balls->count()), balls->objectAtIndex(balls->count() / 2)->getPosition());
    for (Ball* b : balls->snapshot()) {
        RefPtr<Ball> hold = b;
        b->explode();
        if (Ball::isFunctionBall(b)) {
            // The ball has been taken out of the chain, so its list is set to the chain it came
            // from before the handler gets it.
            b->list = chain;
            onFunctionBall(nullptr, b);
        }
    }
    if (remainBallNum == 0 && shooter) shooter->checkColor(chain);

    // An effect may have removed the ball behind, so it is looked up only if it still belongs to
    // this chain.
    MyNode* behindNode = behind && behind->list == chain ? chain->GetNode(behind.get()) : nullptr;
    if (behindNode && behindNode->next && behindNode->next->ball->type == behind->type) {
        // Counts the run that would form if the gap closed. Two balls behind and one ahead of the
        // same colour make 3, so the combo count is kept for the clear that may follow; 2 or fewer
        // end it.
        if (clearCheck(behindNode, false) <= 2) combos = 0;
        backwardPending = 0;
        doAttractBallAnyway(chain);
    } else {
        attractFirstBallOrCheck(chain, false);
        // The colours beside the gap differ or one side is empty, so the series of clears ends
        // here.
        combos = 0;
    }
}

void LevelManager::showClearBallScore(int amountOfBalls, const Vec2& position)
{
    const int points = amountOfBalls * 10;
    // Added before the label is made, so the points count even when the label cannot be shown.
    // Four balls give 40.
    if (gameLayer) gameLayer->addScore(points);
    KivNumber* label = KivNumber::create(points, 22, 2);
    if (!label || !gameLayer) return;
    Sprite* plus = Sprite::createWithSpriteFrameName("jkladdbg.png");
    plus->setPosition(-11, 22);
    label->addChild(plus);
    label->setPosition(position);
    gameLayer->addChild(label, 600);
    // The label rises and fades together, and the callback removes it only when both are finished.
    label->runAction(Sequence::create(Spawn::create(MoveBy::create(1.5f, Vec2(0, 80)), FadeOut::create(1.5f)),
                                      CallFuncN::create(&LevelManager::showClearBallScoreCallback)));
    // Opacity does not pass to children: the digits and the plus sign fade themselves.
    for (Node* part : label->getChildren()) part->runAction(FadeOut::create(1.5f));
}

void LevelManager::showClearBallScoreCallback(Node* label)
{
    if (label) label->removeFromParentAndCleanup(true);
}
