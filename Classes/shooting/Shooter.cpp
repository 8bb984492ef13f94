/*
 * Keeps three balls in a queue and turns a touch into either a swap or an aimed shot. While
 * scheduled, update() pins the balls to slots worked out from the rotation. shoot() suspends it,
 * shifts the queue, tops it up from getAllowedColorBall() and hands the old loaded ball to the
 * board's flying list; shootFinishedCallback() resumes it when the new loaded ball arrives.
 * checkColor() records which colours the chain holds, and that record limits both new balls and
 * those already queued.
 */
#include "Classes/shooting/Shooter.h"

#include "Classes/base/GamePi.h"
#include "Classes/base/Random.h"
#include "Classes/chain/Ball.h"
#include "Classes/chain/Board.h"
#include "Classes/chain/PlayEffects.h"
#include "Classes/chain/DLinkList.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MotionStreak.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

// Drawing order on the game layer: the queued balls lie above a fired ball (300), which lies above
// its own streak (298).
constexpr int kBallZ = 302;
constexpr int kLightningZ = 600;

// Unit vector for an angle counter-clockwise from +x; -90 gives (0, -1), straight down.
Vec2 direction(float degrees)
{
    const double a = double(degrees) * kGamePi / 180.0;
    return Vec2(float(std::cos(a)), float(std::sin(a)));
}

// The layer the level's nodes live on; the shooter's own parent when the board has none.
Node* layerOf(const Shooter* s)
{
    Node* layer = s->board ? s->board->gameLayer : nullptr;
    return layer ? layer : s->getParent();
}

// A shooter ball on the layer at drawing order z, on the shooter's board.
void addToBoard(const Shooter* s, Ball* b, int z)
{
    b->board = s->board;
    if (Node* layer = layerOf(s)) layer->addChild(b, z);
}

} // namespace

Shooter* Shooter::create(Board* board)
{
    auto* s = new Shooter;
    s->board = board;
    return autoreleased(s, s->init());
}

Vec2 Shooter::parkingPosition() const { return board ? board->parkingPosition : Vec2(-1000, -600); }

Shooter::~Shooter() = default;

bool Shooter::init()
{
    if (!Sprite::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    bodySprite = Sprite::createWithSpriteFrameName("ballshooter.png");
    addChild(bodySprite, 303);
    baseSprite = Sprite::createWithSpriteFrameName("ballshooterbg.png");
    if (board) baseSprite->setPosition(board->shooterPosition);
    if (board && board->gameLayer) board->gameLayer->addChild(baseSprite, 1);

    Ball* made[3];
    // Smallest first, matching the order in which made[] is handed out below: third, next,
    // current.
    const float scales[3] = {0.25f, 0.4f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        made[i] = Ball::create();
        made[i]->setScale(scales[i]);
        made[i]->setPosition(parkingPosition());
        made[i]->board = board;
        if (board && board->gameLayer) board->gameLayer->addChild(made[i], kBallZ);
    }
    thirdBall = made[0];
    nextBall = made[1];
    currentBall = made[2];
    // Firing starts switched off; in this class only enableShooterCallback() turns it on.
    canShoot = 0;
    chainColorsKnown = 0;
    for (auto& f : colorPresent) f = 0;
    aimTime = 0;
    arrowTimes = 0;
    scheduleUpdate();
    return true;
}

void Shooter::placeBall(Ball* ball, const Vec2& p, float rotation)
{
    if (!ball) return;
    ball->setPosition(p);
    ball->setRotation(rotation);
    ball->nextFrame(1);
}

void Shooter::update(float dt)
{
    const float r = getRotation();
    // The same angle as aimAngle(). At rotation 0 it is -90, so the loaded ball sits 78 below the
    // centre and the third ball 67 above it.
    const Vec2 d = direction(-r - 90.0f);
    const Vec2 p = getPosition();
    placeBall(thirdBall, p - d * kThirdBallDistance, r + 180.0f);
    placeBall(nextBall, p, r + 180.0f);
    placeBall(currentBall, p + d * kMouthDistance, r + 180.0f);

    aimTime -= dt;
    Node* layer = layerOf(this);
    Node* line = layer ? layer->getChildByTag(kAimLineTag) : nullptr;
    if (aimTime > 0) {
        if (line) line->setRotation(r);
    } else {
        // Clamped so that a later enableAim() adds its seconds to zero and not to a negative
        // remainder.
        aimTime = 0;
        if (line) line->removeFromParentAndCleanup(true);
    }
}

bool Shooter::inSwapArea(const Vec2& p) const
{
    const Vec2 c = getPosition();
    return p.x >= c.x - 60 && p.x <= c.x + 60 && p.y >= c.y - 60 && p.y <= c.y + 60;
}

void Shooter::aimAlong(const Vec2& d)
{
    if (d.x == 0 && d.y == 0) return;  // no direction: keep the aim
    // Inverse of aimAngle(): a target straight to the right has atan2 0 and gives rotation -90,
    // which aimAngle() turns back into 0.
    setRotation(float(-(std::atan2(d.y, d.x) * 180.0 / kGamePi) - 90.0));
}

void Shooter::aimAt(const Vec2& point) { aimAlong(point - getPosition()); }

bool Shooter::handleTouch(const Vec2& touch)
{
    if (inSwapArea(touch)) {
        swapBall();
        return false;
    }
    aimAt(touch);
    update(0);  // the loaded ball sits at the new mouth before it leaves
    // The touch is claimed even if shoot() refuses; the shooter has then still turned.
    shoot();
    return true;
}

void Shooter::shoot()
{
    // The loaded ball leaves and the two waiting ones move up: without all three there is no shot.
    if (!canShoot || !currentBall || !nextBall || !thirdBall) return;
    canShoot = 0;
    // A running update() would put each ball back in its slot on every tick and so override the
    // moves started below.
    unscheduleUpdate();  // back on when the new loaded ball reaches the mouth
    if (board) board->playSound("sound/ydshootsnd.mp3");
    if (PlayEffects* fx = board ? board->playEffects() : nullptr) fx->shotFired();

    Node* layer = layerOf(this);
    Ball* n = getAllowedColorBall();
    n->setScale(0.25f);
    n->setPosition(-100, -100);
    addToBoard(this, n, kBallZ);

    // Only the pointers shift here; the balls have not moved yet. currentBall therefore still
    // stands at the centre and f in the mouth, which is why their positions serve as the targets
    // of the two moves below.
    Ball* f = currentBall;
    currentBall = nextBall;
    nextBall = thirdBall;
    thirdBall = n;

    nextBall->runAction(Sequence::create(FadeOut::create(0.01f), MoveTo::create(0.1f, currentBall->getPosition()), FadeIn::create(0.01f)));
    loadingBall = currentBall;  // kept alive until it has arrived
    currentBall->movingIn = 1;
    currentBall->ready = 0;
    Ball* loading = currentBall;
    // The ball is passed along because a swap within the 0.1 s can make another ball the loaded
    // one. The action runs on a ball, not on the shooter, so it holds a reference to the shooter
    // until it has finished.
    currentBall->runAction(Sequence::create(MoveTo::create(0.1f, f->getPosition()), CallFunc::create([self = RefPtr<Shooter>(this), loading] { self->shootFinishedCallback(loading); })));

    if (board && board->flyingBalls) board->flyingBalls->addObject(f);
    // ShotResolver later steps back along this angle to find where the ball touched the chain.
    f->flyAngle = -getRotation() - 90.0f;
    f->scheduleUpdate();
    if (f->getParent()) f->getParent()->reorderChild(f, 300);
    const int colourKey = Ball::isFunctionBall(f) ? f->functionType : f->type;
    MotionStreak* streak = MotionStreak::create(0.1f, 10, 50, Ball::getColor(BallType(colourKey)), "Light.png");
    if (streak) {
        streak->setPosition(f->getPosition());
        if (layer) layer->addChild(streak, 298);
        f->setUserObject(streak);
    }
    // The delay runs on the shooter, so stopping the shooter's actions during it would leave
    // canShoot at 0.
    runAction(Sequence::create(DelayTime::create(kReloadSeconds), CallFunc::create([this] { enableShooterCallback(); })));
}

// Ends the move begun in shoot(), called by the action or early by settleLoadingBall(). Scales and
// arrows apply to whatever is in the slots now, while the moving flags are cleared on the ball
// that actually moved.
void Shooter::shootFinishedCallback(Ball* ball)
{
    if (nextBall) nextBall->setScale(0.4f);
    if (currentBall) currentBall->setScale(1.0f);
    if (arrowTimes > 0 && currentBall) {
        // One arrow is used up per arrival, so a swap alone never spends one.
        arrowTimes -= 1;
        currentBall->type = NoType;
        currentBall->restorable = 0.0f;
        currentBall->resetBallType(ArrowBall);
    }
    scheduleUpdate();
    if (ball) {
        ball->movingIn = 0;
        ball->ready = 1;
        if (loadingBall == ball) loadingBall = nullptr;
    }
}

void Shooter::enableShooterCallback() { canShoot = 1; }

void Shooter::removeSpriteCallback(Node* node)
{
    if (node) node->removeFromParentAndCleanup(true);
}

void Shooter::swapFinishedCallback() {}

void Shooter::swapBall()
{
    if (board) board->playSound("sound/ydswapballsnd.mp3");
    // The two relative moves cancel out, so the body returns to its place even when swaps overlap.
    if (bodySprite) bodySprite->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(0, -20)), MoveBy::create(0.1f, Vec2(0, 20))));

    const Vec2 d = direction(aimAngle());
    const Vec2 p = getPosition();
    const Vec2 thirdSlot = p - d * kThirdBallDistance, centre = p, mouth = p + d * kMouthDistance;
    auto slide = [](Ball* b, const Vec2& to, float scale) {
        if (b) b->runAction(Spawn::create(MoveTo::create(0.1f, to), ScaleTo::create(0.1f, scale)));
    };
    // The slides use the old roles, so they must start before the pointers rotate. With A loaded,
    // B at the centre and C behind, the result is B loaded, C at the centre and A behind; three
    // swaps restore the order.
    slide(currentBall, thirdSlot, 0.25f);
    slide(thirdBall, centre, 0.4f);
    slide(nextBall, mouth, 1.0f);
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { swapFinishedCallback(); })));

    Ball* oldCurrent = currentBall;
    currentBall = nextBall;
    nextBall = thirdBall;
    thirdBall = oldCurrent;
}

Ball* Shooter::getAllowedColorBall()
{
    Ball* b = Ball::create();
    // Until a check has found a non-empty chain, the ball keeps whatever Ball::create() gave it.
    if (!chainColorsKnown || !b) return b;
    bool any = false;
    for (unsigned char f : colorPresent) any = any || f;
    // A chain can consist of colourless balls only. The draw below would then never end, so any
    // random colour is accepted.
    if (!any) {
        b->resetBallType(Ball::getRandomBallType());
        return b;
    }
    int c;
    do {
        // Redrawing until a present colour comes up gives each of them the same chance. A draw of
        // 0.5 gives floor(3.5) = 3, the fourth colour. random01() must stay below 1, or the index
        // would run past colorPresent.
        c = Color1 + int(std::floor(random01() * 7));
    } while (!colorPresent[c - Color1]);
    b->resetBallType(BallType(c));
    return b;
}

bool Shooter::isBallTypeAllowed(Ball* ball) const
{
    if (!chainColorsKnown) return true;
    // An empty slot counts as not allowed, which makes checkColor() fill it.
    if (!ball) return false;
    if (Ball::isColorType(ball->type)) return colorPresent[ball->type - Color1] != 0;
    return true;  // a colourless function ball
}

Ball* Shooter::addShooterBall(float scale)
{
    Ball* b = getAllowedColorBall();
    b->setScale(scale);
    b->setPosition(parkingPosition());
    addToBoard(this, b, kBallZ);
    return b;
}

void Shooter::checkColor(DLinkList* chain)
{
    // With no chain to compare against, the colour rule is lifted and the queued balls stay as
    // they are.
    if (!chain || chain->isEmpty()) {
        chainColorsKnown = 0;
        return;
    }
    chainColorsKnown = 1;
    for (auto& f : colorPresent) f = 0;
    // The walk starts after head, because head's ball is the marker and not a ball of the chain.
    for (MyNode* n = chain->head->next; n; n = n->next)
        if (n->ball && Ball::isColorType(n->ball->type)) colorPresent[n->ball->type - Color1] = 1;

    // Swaps a disallowed ball for an allowed one on the same spot. The slot is tested again in
    // here, which matters for the loaded ball: settling it first may have turned it into an arrow.
    auto replace = [&](Ball*& slot, float scale) {
        if (isBallTypeAllowed(slot)) return;
        Ball* old = slot;
        const Vec2 where = old ? old->getPosition() : parkingPosition();
        slot = addShooterBall(scale);
        slot->setPosition(where);
        if (old && board) board->addToCachedBallArray(old);
        else if (old) old->removeFromParentAndCleanup(true);
    };
    replace(thirdBall, 0.25f);
    replace(nextBall, 0.4f);
    if (!isBallTypeAllowed(currentBall)) {
        // Replacing a ball in mid-move would leave its arrival pending on a ball no longer loaded,
        // so the arrival is completed first.
        settleLoadingBall();
        replace(currentBall, 1.0f);
    }
}

void Shooter::enableAim(float seconds)
{
    aimTime += seconds;
    Node* layer = layerOf(this);
    // Calls add up their seconds but share one line, found by its tag.
    if (!layer || layer->getChildByTag(kAimLineTag)) return;
    Sprite* line = Sprite::createWithSpriteFrameName("ydlinebg.png");
    // Anchored at its top edge, the line hangs down from the shooter, which matches rotation 0
    // pointing straight down.
    line->setAnchorPoint(Vec2(0.5f, 1.0f));
    line->setPosition(board ? board->shooterPosition : getPosition());
    line->setRotation(getRotation());
    layer->addChild(line, 2, kAimLineTag);
}

void Shooter::resetLoadedBall(BallType t, bool permanent)
{
    if (!currentBall) return;
    settleLoadingBall();
    if (permanent) {
        currentBall->type = NoType;
        currentBall->restorable = 0.0f;
    }
    currentBall->resetBallType(t);
}

void Shooter::settleLoadingBall()
{
    if (currentBall && currentBall->movingIn && !currentBall->ready) {
        // Its move would otherwise finish later on a ball that is no longer the loaded one.
        currentBall->stopAllActions();
        // Stopping the actions also discards the callback at their end, so it is called by hand;
        // without it update() would stay unscheduled after the shot.
        shootFinishedCallback(currentBall);
    }
}

void Shooter::addArrowTimes(int n) { arrowTimes += float(n); }

void Shooter::createLightning(const Color3B& colour, float duration, float rotation)
{
    Animation* anim = Animation::create();
    char name[32];
    for (int i = 1; i <= 6; ++i) {
        std::snprintf(name, sizeof name, "sbglight%d.png", i);
        anim->addSpriteFrameWithFrameName(name);
    }
    anim->setDelayPerUnit(0.015f);
    const unsigned times = unsigned(std::floor(duration / 0.06f));

    Sprite* bolt = Sprite::create();
    // Anchored at its left edge, the bolt starts at the shooter's centre and turns about that
    // point.
    bolt->setAnchorPoint(Vec2(0, 0.5f));
    bolt->setPosition(getPosition());
    bolt->setColor(colour);
    bolt->setRotation(rotation);
    bolt->setScaleX(2.0f);
    if (getParent()) getParent()->addChild(bolt, kLightningZ);
    bolt->runAction(Sequence::create(Repeat::create(Animate::create(anim), times), CallFuncN::create([self = RefPtr<Shooter>(this)](Node* n) { self->removeSpriteCallback(n); })));
    if (board) board->playSound("sound/ydlightsnd.mp3");
}
