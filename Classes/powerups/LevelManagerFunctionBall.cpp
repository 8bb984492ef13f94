// The level manager's function balls: what each of the ten kinds does when it is hit or cleared, the
// dye wave and the lightning strike with their probes, and the roll that turns chain balls into
// function balls.
#include "Classes/level/LevelManager.h"

#include "Classes/base/Random.h"
#include "Classes/chain/Ball.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/level/PlayEffects.h"
#include "Classes/shooting/Shooter.h"
#include "Classes/profile/SoundEffect.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/base/Log.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

// Timers are keyed by object and method, so schedule, unschedule and isScheduled must name the
// same pair.
Scheduler* ticks() { return Director::getInstance()->getScheduler(); }

constexpr double kPi = 3.1415926;
constexpr float kPauseSeconds = 7.0f;
constexpr float kBombRange = 280.0f;
constexpr int kGoalBalls = 6;               // 3 on each side of the hit ball
constexpr float kLightningRange = 56.0f;
constexpr float kDyeRange = 168.0f;
constexpr float kAimSeconds = 14.0f;
constexpr int kArrowConversions = 5;        // after the loaded ball
constexpr float kBoltSeconds = 0.7f;
const Color3B kBoltColour(176, 226, 255);

// An inclusive test on squared lengths: for range 168 the limit is 28224, and no square root is
// needed.
bool within(const Ball* b, const Vec2& centre, float range) { return (b->getPosition() - centre).lengthSquared() <= range * range; }

// The chain balls `pick` chooses, chains in order, rearmost first.
template <class Pick>
std::vector<Ball*> chainBallsWhere(Array<DLinkList>* chains, Pick pick)
{
    // Gathers pointers without touching the chains, so callers can delete nodes afterwards without
    // upsetting the walk. An empty chain, with no head or nothing after it, adds nothing.
    std::vector<Ball*> found;
    for (DLinkList* chain : *chains)
        if (chain->head)
            for (MyNode* n = chain->head->next; n; n = n->next)
                if (pick(n->ball)) found.push_back(n->ball);
    return found;
}

// A probe flies like a fired ball but is driven here, so that it never reaches the ball cache while a
// wave or strike follows it. False once it has left the screen.
bool flyProbe(Ball* probe)
{
    if (probe->flyStep()) return true;
    // Marks the flight as over for dyeBallUpdate, which may run before the probe is parked.
    probe->active = 0.0f;
    return false;
}

} // namespace

// ---- Destroying chain balls --------------------------------------------------------------------

void LevelManager::destroyBall(Ball* b)
{
    if (!b) return;
    // Keeps the ball alive until explode has returned, since removing its node may drop a
    // reference. A ball outside any chain skips the removal but still explodes.
    RefPtr<Ball> hold = b;
    if (MyNode* n = b->list ? b->list->GetNode(b) : nullptr) b->list->DeleteNode(n);
    b->explode();
}

void LevelManager::destroyBalls(const std::vector<Ball*>& victims)
{
    // destroyBall holds only the ball in hand; this holds the whole list, so later victims stay
    // valid while earlier ones explode.
    std::vector<RefPtr<Ball>> held(victims.begin(), victims.end());
    for (Ball* b : victims) destroyBall(b);
}

void LevelManager::explodeBallInRange(const Vec2& centre, float explodeRange)
{
    ENGINE_ASSERT(explodeRange > 0, "explodeRange should be > 0");
    // Zero or negative ranges must end here, because squaring in within would make -280 act like
    // 280.
    if (explodeRange <= 0 || !chains) return;
    destroyBalls(chainBallsWhere(chains, [&](const Ball* b) { return within(b, centre, explodeRange); }));
}

void LevelManager::exploadeBallWithType(int colour)
{
    if (!chains) return;
    // The colour is captured by value, so the choice does not depend on the ball it was read from.
    destroyBalls(chainBallsWhere(chains, [colour](const Ball* b) { return b->type == colour; }));
}

void LevelManager::explodeBallIgnoreType(Ball* ball, int count)
{
    if (!ball) return;
    // Balls per side, rounded down: count 6 gives 3 and a reach of 173, while count 1 gives 0 and
    // leaves only the ball itself.
    const int half = count / 2;
    const float reach = float(half) * 56.0f + 5.0f;
    std::vector<Ball*> victims;
    DLinkList* chain = ball->list;
    if (MyNode* node = chain ? chain->GetNode(ball) : nullptr) {
        // A ball beyond reach is spared but still counts as one of the half.
        MyNode* n = node->prev;
        // head marks the rear end and is never a victim, hence the extra stop that the forward
        // loop does not need.
        for (int k = 0; k < half && n && n != chain->head; ++k, n = n->prev)
            if (within(n->ball, ball->getPosition(), reach)) victims.push_back(n->ball);
        n = node->next;
        for (int k = 0; k < half && n; ++k, n = n->next)
            if (within(n->ball, ball->getPosition(), reach)) victims.push_back(n->ball);
    }
    // Outside the node test, so the ball is destroyed even when no chain holds it.
    victims.push_back(ball);
    destroyBalls(victims);
}

// ---- Dispatch ----------------------------------------------------------------------------------

void LevelManager::onFunctionBall(Ball* ball, Ball* target)
{
    // Both balls are held for the whole call because the effects below can destroy them, and
    // target is examined again after the switch.
    RefPtr<Ball> holdBall = ball, holdTarget = target;
    // Saved before the effect, which may take the target out of its chain; the closing attraction
    // check still needs it.
    DLinkList* chain = target ? target->list : nullptr;
    const bool shot = ball && Ball::isFunctionBall(ball);
    int kind;
    // The fired ball takes precedence: an arrow shot at a bomb acts as an arrow, and the bomb's
    // own case does not run.
    if (shot) kind = ball->functionType;
    else if (Ball::isFunctionBall(target)) kind = target->functionType;
    else return;
    const Vec2 point = shot ? ball->getPosition() : target->getPosition();
    PlayEffects* fx = playEffects();

    switch (kind) {
    case PauseBall:
        playSoundEffect("sound/ydpausesnd.mp3");
        // Pauses add up: a second one with 3 seconds left makes 10.
        pauseTime += kPauseSeconds;
        if (fx) fx->displayExplodeWave(point);
        break;
    case BombBall:
        if (fx) fx->PlayExplosion(target->getPosition());
        // Centred on the target, which therefore lies at distance 0 and goes with its own blast if
        // it is in a chain.
        explodeBallInRange(target->getPosition(), kBombRange);
        break;
    case BackwardBall:
        playSoundEffect("sound/ydbacktheballsnd.mp3");
        // Only a cleared ball is unlinked here, so that the attraction below works on the chain
        // without it. The destroyBall after the switch finds no node and just explodes it.
        if (MyNode* n = !shot && chain ? chain->GetNode(target) : nullptr) chain->DeleteNode(n);
        pauseTime = 0;
        backwardPending = 1;
        if (chain) doAttractBallAnyway(chain);
        if (fx) fx->displayExplodeWave(point);
        break;
    case GoalBall:
        playSoundEffect("sound/ydallballsnd.mp3");
        explodeBallIgnoreType(target, kGoalBalls);
        break;
    case ColorBall: {
        playSoundEffect("sound/ydgosnd.mp3");
        // Direction of the wave: the fired ball's flight, else the shooter's aim, else -90
        // degrees.
        const float angle = ball ? ball->flyAngle : (shooter ? shooter->aimAngle() : -90.0f);
        // Only a plain fired ball lends its colour; in the other cases the target's own type is
        // used.
        int colour = ball && !Ball::isFunctionBall(ball) ? ball->type : target->type;
        if (!Ball::isColorType(colour)) colour = Ball::getRandomBallType();  // a colourless colour ball
        // Makes the target an ordinary ball of the chosen colour, which stays in the chain.
        target->functionType = NoType;
        target->resetBallType(BallType(colour));
        dyeBallWithType(angle, colour);
        break;
    }
    case LightningBall:
        // Only a fired lightning ball strikes. One that is hit or cleared by plain balls loads the
        // shooter with lightning for the next shot instead.
        if (shot) {
            lightningStrikeBall(ball->flyAngle);
        } else if (shooter && shooter->currentBall) {
            shooter->resetLoadedBall(LightningBall, true);
            if (fx) fx->displayHaloBlue(shooter->currentBall->getPosition());
        }
        break;
    case SameColorBall:
        playSoundEffect("sound/ydallballsnd.mp3");
        exploadeBallWithType(target->type);
        break;
    case SlowDownBall:
        playSoundEffect("sound/ydmovelatersnd.mp3");
        halfSpeedRolling();
        if (fx) fx->displayExplodeWave(point);
        break;
    case AimBall:
        if (shooter) shooter->enableAim(kAimSeconds);
        break;
    case ArrowBall:
        // When fired, takes out the single ball hit. Otherwise five conversions are added and the
        // ball already loaded changes immediately.
        if (shot) {
            destroyBall(target);
        } else if (shooter) {
            shooter->addArrowTimes(kArrowConversions);
            if (shooter->currentBall) {
                shooter->resetLoadedBall(ArrowBall, true);
                if (fx) fx->displayHaloBlue(shooter->currentBall->getPosition());
            }
        }
        break;
    // An unknown kind has no effect of its own, but the two steps after the switch still run.
    default:
        break;
    }
    // The bomb is left out because its blast covers it, the colour ball because it stays in play.
    // Other function balls are removed before the attraction check, so that it sees the gap.
    if (target && Ball::isFunctionBall(target) && kind != BombBall && kind != ColorBall) destroyBall(target);
    if (chain) doAttractBallCheck(chain);
}

// ---- Dye wave ----------------------------------------------------------------------------------

Vec2 LevelManager::shooterPoint() const { return shooter ? shooter->getPosition() : shooterPosition; }

void LevelManager::dyeBallWithType(float angle, int colour)
{
    // A function ball type or a value that is no colour is replaced by a random colour, so the
    // probe's type can serve as the paint colour.
    if (Ball::isFunctionBall(BallType(colour)) || !Ball::isColorType(colour)) colour = Ball::getRandomBallType();
    endDyeWave(false);  // only one wave is followed at a time
    Ball* probe = Ball::createWithType(BallType(colour));
    // Owned through dyeBall until parkProbe releases it, whether or not there is a game layer to
    // add it to.
    probe->retain();
    probe->setPosition(shooterPoint());
    probe->setOpacity(0);
    probe->flyAngle = angle;
    if (gameLayer) gameLayer->addChild(probe, 300);
    dyeBall = probe;
    // An interval of 0 runs the flight every frame; the repainting has its own, coarser interval.
    ticks()->schedule(this, &LevelManager::dyeBallFlightUpdate, 0);
    ticks()->schedule(this, &LevelManager::dyeBallUpdate, kTickInterval);

    Sprite* wave = Sprite::createWithSpriteFrameName("ydshotballbg.png");
    wave->setAnchorPoint(Vec2(0.5f, 0.5f));
    wave->setPosition(shooterPoint());
    wave->setColor(Ball::getColor(BallType(colour)));
    wave->setRotation(angle);
    if (gameLayer) gameLayer->addChild(wave, 600);
    const double a = double(angle) * kPi / 180.0;
    // Offset of the visible sprite, not of the probe: at 0 degrees it is (1024, 0). The sprite
    // removes itself after 0.3 seconds.
    const Vec2 run(float(1024 * std::cos(a)), float(1024 * std::sin(a)));
    wave->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.3f, run), ScaleTo::create(0.3f, 10.0f), FadeOut::create(0.1f), FadeOut::create(0.2f)),
        RemoveSelf::create(true)));
}

void LevelManager::dyeBallFlightUpdate(float)
{
    if (!dyeBall) {
        ticks()->unschedule(this, &LevelManager::dyeBallFlightUpdate);
        return;
    }
    if (!flyProbe(dyeBall)) endDyeWave(true);
}

void LevelManager::dyeBallUpdate(float)
{
    // A missing probe only needs the timers stopped, while a landed one also passes its colour to
    // the loaded ball.
    if (!dyeBall || dyeBall->active == 0.0f) {
        endDyeWave(dyeBall != nullptr);
        return;
    }
    const int colour = dyeBall->type;
    for (DLinkList* chain : *chains) {
        if (!chain->head) continue;
        for (MyNode* n = chain->head->next; n; n = n->next) {
            Ball* b = n->ball;
            // Function balls keep their colour, and balls that already match are not reset again
            // on each tick.
            if (!Ball::isFunctionBall(b) && b->type != colour && within(b, dyeBall->getPosition(), kDyeRange))
                b->resetBallType(BallType(colour));
        }
    }
}

void LevelManager::endDyeWave(bool recolourLoadedBall)
{
    ticks()->unschedule(this, &LevelManager::dyeBallUpdate);
    ticks()->unschedule(this, &LevelManager::dyeBallFlightUpdate);
    if (!dyeBall) return;
    Ball* probe = dyeBall;
    // Emptied first, so that a call made from the steps below cannot end the same wave twice.
    dyeBall = nullptr;
    if (recolourLoadedBall && shooter) shooter->resetLoadedBall(BallType(probe->type), false);
    // Undoes the invisibility set at the start, since the parked ball may be shown again.
    probe->setOpacity(255);
    parkProbe(probe);
}

// A probe no longer followed becomes an ordinary parked ball.
void LevelManager::parkProbe(Ball* probe)
{
    if (probe->getParent()) addToCachedBallArray(probe);
    else probe->active = 0.0f;
    // Balances the retain made at creation; the probe must not be touched after this.
    probe->release();
}

// ---- Lightning strike --------------------------------------------------------------------------

void LevelManager::lightningStrikeBall(float angle)
{
    endLightningStrike(false);  // only one strike is followed at a time
    // The middle angle goes into slot 0, the one that decides when the strike ends. An angle of 0
    // spreads to 0, 30 and -30.
    const float angles[3] = {angle, angle + 30.0f, angle - 30.0f};
    for (int k = 0; k < 3; ++k) {
        Ball* probe = Ball::createWithType(LightningBall);
        probe->retain();
        probe->setPosition(shooterPoint());
        probe->setOpacity(0);
        probe->flyAngle = angles[k];
        if (gameLayer) gameLayer->addChild(probe, 300);
        lightningBalls[k] = probe;
    }
    if (shooter) {
        // Opposite in sign to the flight angles: for 0 the bolts turn by 0, 30 and -30, the second
        // one belonging to the third probe.
        const float rotations[3] = {-angle, 30.0f - angle, -angle - 30.0f};
        for (float r : rotations) shooter->createLightning(kBoltColour, kBoltSeconds, r);
    }
    ticks()->schedule(this, &LevelManager::lightningBallUpdate, 0);
}

void LevelManager::lightningBallUpdate(float)
{
    // With no middle probe there is nothing to time the strike by, so it is closed and the chains
    // are checked.
    if (!lightningBalls[0]) {
        endLightningStrike(true);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        Ball* probe = lightningBalls[k];
        if (!probe || flyProbe(probe)) continue;
        if (k == 0) {
            endLightningStrike(true);  // a side probe still flying destroys nothing more
            return;
        }
        // A side probe that leaves gives up only its own slot; the others fly on.
        lightningBalls[k] = nullptr;
        probe->setOpacity(255);
        parkProbe(probe);
    }
    for (Ball* probe : lightningBalls) {
        if (!probe) continue;
        RefPtr<Ball> hold = probe;
        // Destroys balls along the path frame by frame without closing gaps; the attraction checks
        // wait for endLightningStrike.
        explodeBallInRange(probe->getPosition(), kLightningRange);
    }
}

void LevelManager::endLightningStrike(bool attract)
{
    // Taken before the timer and slots are cleared below, as it would otherwise be false every
    // time. A repeated call thus triggers no further attraction checks.
    const bool running = ticks()->isScheduled(this, selectorKey(&LevelManager::lightningBallUpdate)) || lightningBalls[0] || lightningBalls[1] || lightningBalls[2];
    ticks()->unschedule(this, &LevelManager::lightningBallUpdate);
    // Iterates by reference so that the slot itself is emptied before its probe is released.
    for (Ball*& probe : lightningBalls) {
        if (!probe) continue;
        Ball* p = probe;
        probe = nullptr;
        p->setOpacity(255);
        parkProbe(p);
    }
    if (attract && running && chains)
        for (DLinkList* chain : chains->snapshot()) doAttractBallCheck(chain);
}

// ---- Appearance --------------------------------------------------------------------------------

void LevelManager::generateFunctionBall(int kind)
{
    playSoundEffect("sound/ydpropsnd.mp3");
    DLinkList* chain = chains ? chains->objectAtIndex(0) : nullptr;
    if (!chain || !chain->head) return;
    const int length = chain->GetLength();
    if (length < 2) return;  // the front-most ball is never chosen
    // Offset from the rear: with 10 balls and random01 below 1, k runs from 0 to 8, leaving out
    // the ball at 9. The n->next test also stops the walk at the last node.
    const int k = int(std::floor(random01() * double(length - 1)));
    MyNode* n = chain->head->next;
    for (int i = 0; i < k && n->next; ++i) n = n->next;
    n->ball->resetBallType(BallType(kind));
}
