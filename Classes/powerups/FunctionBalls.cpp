/*
 * Gives the ten kinds of function ball their effects on the chains, the shooter and the chain's
 * motion. onFunctionBall finds the handler in a table, runs it, destroys the target where the
 * table says so and then has the chain checked for attraction. Effects that destroy several balls
 * first collect them, then take them all out, then recheck the shooter's colours. The dye wave and
 * the lightning strike outlast the call: timers on the level's clock drive their unseen probes
 * until the matching end method stops the timers and parks the probes. Starting either one ends
 * the one of its kind still running.
 */
#include "Classes/powerups/FunctionBalls.h"

#include "Classes/base/GamePi.h"
#include "Classes/base/Random.h"
#include "Classes/chain/Ball.h"
#include "Classes/chain/Board.h"
#include "Classes/chain/ChainMotion.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/chain/PlayEffects.h"
#include "Classes/shooting/Shooter.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

constexpr float kPauseSeconds = 7.0f;
constexpr float kBombRange = 280.0f;
constexpr int kGoalBalls = 6;               // 3 on each side of the hit ball
constexpr float kLightningRange = 56.0f;
constexpr float kDyeRange = 168.0f;
constexpr float kAimSeconds = 14.0f;
constexpr int kArrowConversions = 5;        // after the loaded ball
constexpr float kBoltSeconds = 0.7f;
const Color3B kBoltColour(176, 226, 255);

// Squared lengths are compared, which saves a square root; a ball exactly at the range counts as
// within it.
bool within(const Ball* b, const Vec2& centre, float range) { return (b->getPosition() - centre).lengthSquared() <= range * range; }

// The chain balls `pick` chooses, chains in order, rearmost first.
template <class Pick>
std::vector<Ball*> chainBallsWhere(Array<DLinkList>* chains, Pick pick)
{
    // The balls are gathered before the caller destroys any, since deleting nodes during the walk
    // would break it. The head node is passed over: the balls start at the one after it.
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
    // An inactive probe is the sign for dyeBallUpdate that the flight is over.
    probe->active = 0.0f;
    return false;
}

} // namespace

FunctionBalls::FunctionBalls(Board& board, ChainMotion& motion, LevelClock& clock)
    : board_(board), motion_(motion), clock_(clock)
{
}

// ---- Destroying chain balls --------------------------------------------------------------------

// Takes a ball out of its chain and blows it up; the chain it was in (null for none).
DLinkList* FunctionBalls::takeOut(Ball* b)
{
    // The chain may hold the last reference, so the ball is kept alive here until it has exploded.
    // A ball that is in no chain still explodes, and null is returned for one without a list.
    RefPtr<Ball> hold = b;
    DLinkList* chain = b->list;
    if (MyNode* n = chain ? chain->GetNode(b) : nullptr) chain->DeleteNode(n);
    b->explode();
    return chain;
}

// Once every ball is out the shooter gives only colours still in the chain; a blast, bolt or arrow
// can take the last ball of a colour without a run being cleared.
void FunctionBalls::recheckColours(DLinkList* chain)
{
    if (chain && motion_.remainBallNum == 0 && board_.shooter) board_.shooter->checkColor(chain);
}

void FunctionBalls::destroyBall(Ball* b)
{
    if (b) recheckColours(takeOut(b));
}

void FunctionBalls::destroyBalls(const std::vector<Ball*>& victims)
{
    // The references last until the end of the call, so no victim is freed while the others are
    // being taken out.
    std::vector<RefPtr<Ball>> held(victims.begin(), victims.end());
    std::vector<DLinkList*> chains;
    for (Ball* b : victims) {
        DLinkList* chain = takeOut(b);
        // Each chain is noted once, however many balls it loses, and its colours are checked only
        // after the last victim is gone. A check in between would still find colours that are
        // about to disappear.
        if (chain && std::find(chains.begin(), chains.end(), chain) == chains.end()) chains.push_back(chain);
    }
    for (DLinkList* chain : chains) recheckColours(chain);
}

void FunctionBalls::explodeBallInRange(const Vec2& centre, float explodeRange)
{
    // A range of zero or less is refused and destroys nothing.
    if (ENGINE_FAIL_IF(explodeRange <= 0, "explodeRange should be > 0") || !board_.chains) return;
    destroyBalls(chainBallsWhere(board_.chains, [&](const Ball* b) { return within(b, centre, explodeRange); }));
}

void FunctionBalls::exploadeBallWithType(int colour)
{
    if (!board_.chains) return;
    destroyBalls(chainBallsWhere(board_.chains, [colour](const Ball* b) { return b->type == colour; }));
}

void FunctionBalls::explodeBallIgnoreType(Ball* ball, int count)
{
    if (!ball) return;
    // Goal balls pass 6: half is 3 and the reach is 3 * 56 + 5 = 173. An odd count rounds down, so
    // 7 also gives 3 a side.
    const int half = count / 2;
    const float reach = float(half) * 56.0f + 5.0f;
    std::vector<Ball*> victims;
    DLinkList* chain = ball->list;
    if (MyNode* node = chain ? chain->GetNode(ball) : nullptr) {
        // A ball beyond reach is spared but still counts as one of the half.
        MyNode* n = node->prev;
        // The walk towards the rear must stop at the head node, which is not one of the balls;
        // towards the front the list simply ends.
        for (int k = 0; k < half && n && n != chain->head; ++k, n = n->prev)
            if (within(n->ball, ball->getPosition(), reach)) victims.push_back(n->ball);
        n = node->next;
        for (int k = 0; k < half && n; ++k, n = n->next)
            if (within(n->ball, ball->getPosition(), reach)) victims.push_back(n->ball);
    }
    // The hit ball comes on top of the count, so a count of 6 destroys at most 7. It goes even
    // when it is in no chain.
    victims.push_back(ball);
    destroyBalls(victims);
}

// ---- Dispatch ----------------------------------------------------------------------------------

const FunctionBalls::Kind FunctionBalls::kKinds[10] = {
    {&FunctionBalls::pause, true},      // PauseBall
    {&FunctionBalls::bomb, false},      // BombBall: its blast takes it
    {&FunctionBalls::backward, true},   // BackwardBall
    {&FunctionBalls::goal, true},       // GoalBall
    {&FunctionBalls::colour, false},    // ColorBall: it stays, dyed
    {&FunctionBalls::lightning, true},  // LightningBall
    {&FunctionBalls::sameColour, true}, // SameColorBall
    {&FunctionBalls::slowDown, true},   // SlowDownBall
    {&FunctionBalls::aim, true},        // AimBall
    {&FunctionBalls::arrow, true},      // ArrowBall
};

void FunctionBalls::onFunctionBall(Ball* ball, Ball* target)
{
    // The effect may destroy either ball, yet both are looked at again afterwards. The chain is
    // noted now for the same reason: the target may have left it by the time of the attraction
    // check.
    RefPtr<Ball> holdBall = ball, holdTarget = target;
    DLinkList* chain = target ? target->list : nullptr;
    const bool shot = ball && Ball::isFunctionBall(ball);
    int kind;
    // A fired function ball decides the effect even if the ball it hits is a function ball too;
    // the target's own kind counts only when the shot is not one.
    if (shot) kind = ball->functionType;
    else if (Ball::isFunctionBall(target)) kind = target->functionType;
    else return;
    // The kind is used as an offset from PauseBall, so the table must keep the order of the
    // enumeration, and a new kind needs its row in the same place.
    const Kind& k = kKinds[kind - PauseBall];
    (this->*k.act)(Hit{ball, target, chain, shot, shot ? ball->getPosition() : target->getPosition(), board_.playEffects()});
    // An ordinary ball hit by a function ball is not destroyed here; that is left to the handlers.
    if (target && Ball::isFunctionBall(target) && k.destroysTarget) destroyBall(target);
    if (chain) motion_.doAttractBallCheck(chain);
}

void FunctionBalls::pause(const Hit& h)
{
    board_.playSound("sound/ydpausesnd.mp3");
    // The time is added, not set, so two pause balls at once give 14 seconds.
    motion_.pauseTime += kPauseSeconds;
    if (h.fx) h.fx->displayExplodeWave(h.point);
}

void FunctionBalls::bomb(const Hit& h)
{
    // The blast is centred on the target, not on the fired ball, so a bomb in the chain is at
    // distance 0 and falls to its own blast.
    if (h.fx) h.fx->PlayExplosion(h.target->getPosition());
    explodeBallInRange(h.target->getPosition(), kBombRange);
}

void FunctionBalls::backward(const Hit& h)
{
    board_.playSound("sound/ydbacktheballsnd.mp3");
    // A cleared ball leaves the chain before the attraction below, which then works on the chain
    // without it. When the ball was fired, the target stays in place.
    if (MyNode* n = !h.shot && h.chain ? h.chain->GetNode(h.target) : nullptr) h.chain->DeleteNode(n);
    // A pause still running is dropped as the backward run is requested.
    motion_.pauseTime = 0;
    motion_.backwardPending = 1;
    if (h.chain) motion_.doAttractBallAnyway(h.chain);
    if (h.fx) h.fx->displayExplodeWave(h.point);
}

void FunctionBalls::goal(const Hit& h)
{
    board_.playSound("sound/ydallballsnd.mp3");
    explodeBallIgnoreType(h.target, kGoalBalls);
}

void FunctionBalls::colour(const Hit& h)
{
    board_.playSound("sound/ydgosnd.mp3");
    Shooter* shooter = board_.shooter;
    // The wave follows the fired ball, else the shooter's aim, else -90 degrees when there is no
    // shooter.
    const float angle = h.ball ? h.ball->flyAngle : (shooter ? shooter->aimAngle() : -90.0f);
    // An ordinary fired ball gives the wave its colour; otherwise the target's type does.
    int c = h.ball && !Ball::isFunctionBall(h.ball) ? h.ball->type : h.target->type;
    if (!Ball::isColorType(c)) c = Ball::getRandomBallType();  // a colourless colour ball
    // The target stays in the chain as an ordinary ball of the colour chosen.
    h.target->functionType = NoType;
    h.target->resetBallType(BallType(c));
    dyeBallWithType(angle, c);
}

void FunctionBalls::lightning(const Hit& h)
{
    Shooter* shooter = board_.shooter;
    // The effect comes in two steps: clearing the ball in the chain loads a lightning ball into
    // the shooter, and firing a lightning ball starts the strike.
    if (h.shot) {
        lightningStrikeBall(h.ball->flyAngle);
    } else if (shooter && shooter->currentBall) {
        shooter->resetLoadedBall(LightningBall, true);
        if (h.fx) h.fx->displayHaloBlue(shooter->currentBall->getPosition());
    }
}

void FunctionBalls::sameColour(const Hit& h)
{
    board_.playSound("sound/ydallballsnd.mp3");
    exploadeBallWithType(h.target->type);
}

void FunctionBalls::slowDown(const Hit& h)
{
    board_.playSound("sound/ydmovelatersnd.mp3");
    motion_.halfSpeedRolling();
    if (h.fx) h.fx->displayExplodeWave(h.point);
}

void FunctionBalls::aim(const Hit&)
{
    if (Shooter* shooter = board_.shooter) shooter->enableAim(kAimSeconds);
}

void FunctionBalls::arrow(const Hit& h)
{
    Shooter* shooter = board_.shooter;
    // A fired arrow takes out the ball it hits. A cleared one gives the shooter its conversions,
    // even with no ball loaded, and turns a loaded ball into an arrow at once.
    if (h.shot) {
        destroyBall(h.target);
    } else if (shooter) {
        shooter->addArrowTimes(kArrowConversions);
        if (shooter->currentBall) {
            shooter->resetLoadedBall(ArrowBall, true);
            if (h.fx) h.fx->displayHaloBlue(shooter->currentBall->getPosition());
        }
    }
}

// ---- Dye wave ----------------------------------------------------------------------------------

Vec2 FunctionBalls::shooterPoint() const { return board_.shooter ? board_.shooter->getPosition() : board_.shooterPosition; }

void FunctionBalls::dyeBallWithType(float angle, int colour)
{
    if (Ball::isFunctionBall(BallType(colour)) || !Ball::isColorType(colour)) colour = Ball::getRandomBallType();
    endDyeWave(false);  // only one wave is followed at a time
    Ball* probe = Ball::createWithType(BallType(colour));
    // dyeBall is a plain pointer, so the wave holds its own reference; parkProbe gives it back.
    probe->retain();
    probe->setPosition(shooterPoint());
    probe->setOpacity(0);
    probe->flyAngle = angle;
    board_.addBall(probe, 300);
    dyeBall = probe;
    // There are two timers: an interval of 0 flies the probe every frame, while the costlier
    // repainting of the chains runs at the chain's tick.
    clock_.schedule(LevelTick::DyeFlight, 0);
    clock_.schedule(LevelTick::Dye, ChainMotion::kTickInterval);

    // This sprite is only the picture of the wave. The probe, fully transparent, decides which
    // balls are dyed.
    Sprite* wave = Sprite::createWithSpriteFrameName("ydshotballbg.png");
    wave->setAnchorPoint(Vec2(0.5f, 0.5f));
    wave->setPosition(shooterPoint());
    wave->setColor(Ball::getColor(BallType(colour)));
    wave->setRotation(angle);
    if (board_.gameLayer) board_.gameLayer->addChild(wave, 600);
    // The angle is in degrees: 90 gives a run of about (0, 1024), covered in 0.3 seconds.
    const double a = double(angle) * kGamePi / 180.0;
    const Vec2 run(float(1024 * std::cos(a)), float(1024 * std::sin(a)));
    wave->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.3f, run), ScaleTo::create(0.3f, 10.0f), FadeOut::create(0.1f), FadeOut::create(0.2f)),
        RemoveSelf::create(true)));
}

void FunctionBalls::dyeBallFlightUpdate(float)
{
    if (!dyeBall) {
        clock_.unschedule(LevelTick::DyeFlight);
        return;
    }
    // A wave that has left the screen has run its course, so the loaded ball takes its colour too.
    if (!flyProbe(dyeBall)) endDyeWave(true);
}

void FunctionBalls::dyeBallUpdate(float)
{
    if (!dyeBall || dyeBall->active == 0.0f) {
        endDyeWave(dyeBall != nullptr);
        return;
    }
    const int colour = dyeBall->type;
    for (DLinkList* chain : *board_.chains) {
        if (!chain->head) continue;
        for (MyNode* n = chain->head->next; n; n = n->next) {
            Ball* b = n->ball;
            // Function balls keep their kind, and balls already of the colour are left alone.
            if (!Ball::isFunctionBall(b) && b->type != colour && within(b, dyeBall->getPosition(), kDyeRange))
                b->resetBallType(BallType(colour));
        }
    }
}

void FunctionBalls::endDyeWave(bool recolourLoadedBall)
{
    clock_.unschedule(LevelTick::Dye);
    clock_.unschedule(LevelTick::DyeFlight);
    if (!dyeBall) return;
    // The pointer is cleared before the shooter and the board are called, so that the wave already
    // counts as over for them. The probe's type must be read before parking, which gives up the
    // reference.
    Ball* probe = dyeBall;
    dyeBall = nullptr;
    if (recolourLoadedBall && board_.shooter) board_.shooter->resetLoadedBall(BallType(probe->type), false);
    // The probe was made transparent for its flight and must be visible again as an ordinary ball.
    probe->setOpacity(255);
    parkProbe(probe);
}

// A probe no longer followed becomes an ordinary parked ball.
void FunctionBalls::parkProbe(Ball* probe)
{
    // Only a probe that is still on the board goes to the ball cache. After the release below the
    // caller must not use the pointer.
    if (probe->getParent()) board_.addToCachedBallArray(probe);
    else probe->active = 0.0f;
    probe->release();
}

// ---- Lightning strike --------------------------------------------------------------------------

void FunctionBalls::lightningStrikeBall(float angle)
{
    endLightningStrike(false);  // only one strike is followed at a time
    // The middle probe comes first because its slot stands for the whole strike; the other two fly
    // 30 degrees to either side.
    const float angles[3] = {angle, angle + 30.0f, angle - 30.0f};
    for (int k = 0; k < 3; ++k) {
        Ball* probe = Ball::createWithType(LightningBall);
        probe->retain();
        probe->setPosition(shooterPoint());
        probe->setOpacity(0);
        probe->flyAngle = angles[k];
        board_.addBall(probe, 300);
        lightningBalls[k] = probe;
    }
    if (Shooter* shooter = board_.shooter) {
        // The bolts turn by the negated angles of the probes: for 90 these are -90, -60 and -120,
        // against probes at 90, 120 and 60. The side bolts come in the other order, which makes no
        // difference as they look alike.
        const float rotations[3] = {-angle, 30.0f - angle, -angle - 30.0f};
        for (float r : rotations) shooter->createLightning(kBoltColour, kBoltSeconds, r);
    }
    clock_.schedule(LevelTick::Lightning, 0);
}

void FunctionBalls::lightningBallUpdate(float)
{
    if (!lightningBalls[0]) {
        endLightningStrike(true);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        Ball* probe = lightningBalls[k];
        // flyProbe moves the probe as well as testing it, so this loop is also the flight step of
        // all three.
        if (!probe || flyProbe(probe)) continue;
        if (k == 0) {
            endLightningStrike(true);  // a side probe still flying destroys nothing more
            return;
        }
        // A side probe that leaves early only empties its slot, and the strike goes on.
        lightningBalls[k] = nullptr;
        probe->setOpacity(255);
        parkProbe(probe);
    }
    // The blasts come after all probes have moved. The extra reference keeps a probe valid even if
    // its blast should end the strike.
    for (Ball* probe : lightningBalls) {
        if (!probe) continue;
        RefPtr<Ball> hold = probe;
        explodeBallInRange(probe->getPosition(), kLightningRange);
    }
}

void FunctionBalls::endLightningStrike(bool attract)
{
    // This is worked out before the timer and the slots are cleared, so that ending a strike that
    // never ran triggers no attraction.
    const bool running = clock_.isScheduled(LevelTick::Lightning) || lightningBalls[0] || lightningBalls[1] || lightningBalls[2];
    clock_.unschedule(LevelTick::Lightning);
    for (Ball*& probe : lightningBalls) {
        if (!probe) continue;
        Ball* p = probe;
        probe = nullptr;
        p->setOpacity(255);
        parkProbe(p);
    }
    // The chains are walked in a snapshot, so the loop holds even if a check changes the board's
    // list of them.
    if (attract && running && board_.chains)
        for (DLinkList* chain : board_.chains->snapshot()) motion_.doAttractBallCheck(chain);
}

// ---- Appearance --------------------------------------------------------------------------------

void FunctionBalls::generateFunctionBall(int kind)
{
    board_.playSound("sound/ydpropsnd.mp3");
    // Only the first chain is used.
    DLinkList* chain = board_.chains ? board_.chains->objectAtIndex(0) : nullptr;
    if (!chain || !chain->head) return;
    const int length = chain->GetLength();
    if (length < 2) return;  // the front-most ball is never chosen
    // With 5 balls and a draw below 1, k runs from 0 to 3, counted from the rearmost ball, so the
    // fifth is out of reach.
    const int k = int(std::floor(random01() * double(length - 1)));
    MyNode* n = chain->head->next;
    for (int i = 0; i < k && n->next; ++i) n = n->next;
    n->ball->resetBallType(BallType(kind));
}
