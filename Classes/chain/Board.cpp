/*
 * Keeps the collections a level's balls move through and recycles cleared marbles instead of
 * making new ones. A ball joins through addBall, which gives it the pointer that Ball::explode and
 * Ball::update use to come back here. Both routes end in addToCachedBallArray, and
 * getBallFromCachedBallArray hands parked balls out again.
 */
#include "Classes/chain/Board.h"

#include "Classes/chain/DLinkList.h"
#include "Classes/chain/PlayEffects.h"
#include "Classes/track/CrossSectionRange.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"

using namespace engine;

Board::Board()
{
    chains = Array<DLinkList>::create();
    chains->retain();
    flyingBalls = Array<Ball>::create();
    flyingBalls->retain();
    cachedBallArray = Array<Ball>::create();
    cachedBallArray->retain();
}

// Balances the retains of the constructor and initCrossSectionDict. The null check matters for the
// crossing table, which may not have been created.
Board::~Board()
{
    for (Ref* r : std::initializer_list<Ref*>{chains, flyingBalls, cachedBallArray, crossSectionDict})
        if (r) r->release();
}

void Board::addBall(Ball* b, int z)
{
    if (gameLayer) gameLayer->addChild(b, z);
    b->board = this;
}

void Board::addToCachedBallArray(Ball* b)
{
    if (ENGINE_FAIL_IF(!b, "b should not be NULL")) return;
    if (Ball::isFunctionBall(b)) {
        debugLog("FUNCTION BALL,REMOVE NOW!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!B=%p", static_cast<void*>(b));
        b->removeFromParentAndCleanup(true);
        return;
    }
    // Also protects the cast below, where a negative limit would become a huge unsigned one.
    if (cachedBallLimit <= 0) {
        b->removeFromParentAndCleanup(true);
        return;
    }
    b->active = 0.0f;
    const bool cached = cachedBallArray->containsObject(b);
    // A ball already parked must not be added twice, or it could be handed out to two users. With
    // 10 of 10 places taken, a parked ball is just repositioned and a new one leaves the layer.
    if (cachedBallArray->count() < std::size_t(cachedBallLimit) || cached) {
        b->setPosition(parkingPosition);
        if (!cached) {
            debugLog("add to cachedBallArray,balltype=%d", b->type);
            b->resetData();
            b->list = nullptr;  // a parked ball belongs to no chain
            cachedBallArray->addObject(b);
        }
    } else {
        debugLog("CACHED FULLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL,b=%p", static_cast<void*>(b));
        b->removeFromParentAndCleanup(true);
    }
}

Ball* Board::getBallFromCachedBallArray(BallType t)
{
    Ball* b = nullptr;
    if (cachedBallArray->empty()) {
        b = Ball::create();
        if (t != NoType) b->type = t;
        b->currentPositionInCurve = 0;
        b->setPosition(parkingPosition);
        addBall(b, 300);
    } else {
        b = cachedBallArray->lastObject();
        // The array may hold the last reference, so the ball is retained across the removal;
        // autorelease then leaves it alive for the caller.
        b->retain();
        cachedBallArray->removeLastObject();
        b->autorelease();
        // Only the number changes here; the old picture stays until a spin frame is next shown.
        b->type = t != NoType ? t : Ball::getRandomBallType();
        b->currentPositionInCurve = 0;
        // A ball handed in after it left the layer would otherwise roll unseen.
        if (!b->getParent()) addBall(b, 300);
    }
    b->active = 1.0f;
    return b;
}

// The list may drop the last reference, so the caller must hold one, as Ball::update does.
void Board::flightEnded(Ball* b)
{
    if (flyingBalls) flyingBalls->removeObject(b);
    addToCachedBallArray(b);
}

bool Board::isUnderCrossSection(const Ball* b) const
{
    if (!b || !crossSectionDict || crossSectionDict->count() == 0) return false;
    auto* ranges = dynamic_cast<Array<CrossSectionRange>*>(crossSectionDict->objectForKey(playedLevel));
    if (!ranges) return false;
    const float i = float(b->currentPositionInCurve);
    // Both ends count as inside: a range of 100 to 150 covers indices 100 and 150.
    for (const CrossSectionRange* r : *ranges)
        if (i >= r->range.x && i <= r->range.y) return true;
    return false;
}

void Board::initCrossSectionDict()
{
    if (crossSectionDict) return;
    crossSectionDict = Dictionary::create();
    crossSectionDict->retain();
}

void Board::playSound(const char* file) const
{
    if (effects) effects->playSound(file);
}
