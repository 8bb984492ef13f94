/*
 * Builds a marble, gives it its picture and runs it along a path, through free flight and out of
 * play. A ball keeps the colour in type and any special power in functionType, so a function ball
 * can fall back to the colour beneath it. On a path, setCurrentPositionInCurve turns the index
 * distance into spin and then places the ball. In flight, update steps it each frame until it has
 * left the board. Cleared balls and spent shots go back to the Board for reuse, while function
 * balls leave their parent when cleared.
 */
#include "Classes/chain/Ball.h"

#include "Classes/base/GamePi.h"
#include "Classes/base/Random.h"
#include "Classes/chain/Board.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/track/CurvePoint.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/resources/FrameTable.h"
#include "engine/resources/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The appearing icon starts at five times the size it shrinks to; its picture is drawn at the
// starting size, so it is shown at scale 1 first and never blown up.
constexpr float kIconShrink = 5.0f;

// Output is cut at 63 characters. Patterns with a single number ignore b, since printf drops
// surplus arguments.
std::string format(const char* pattern, int a, int b = 0)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

// Frame of a function ball: the coloured form when a colour lies under it, the super form otherwise.
std::string functionFrame(int kind, int type)
{
    // Same order as BallType from PauseBall to ArrowBall, so kind must lie in 2 to 11. BombBall
    // (3) over Color3 (53) gives index 1 and number 3: "jkl3bomb.png".
    static const char* const names[] = {"pause", "bomb", "backward", "goal", "color", "lightning", "samecolor", "slowdown", "aim", "arrow"};
    const char* name = names[kind - PauseBall];
    const bool alwaysSuper = kind == GoalBall || kind == ColorBall;
    if (type != NoType && !alwaysSuper) return format("jkl%d", type - 50) + name + ".png";
    return std::string("jklsuper") + name + ".png";
}

const char* iconFrame(int kind)
{
    switch (kind) {
    case PauseBall: return "jklpause.png";
    case BombBall: return "jklbomb.png";
    case BackwardBall: return "jklbackward.png";
    case LightningBall: return "jkllightning.png";
    case SameColorBall: return "jklsamecolor.png";
    case SlowDownBall: return "jklslowdown.png";
    case AimBall: return "jklaim.png";
    case ArrowBall: return "jklarrow.png";
    default: return nullptr;  // goal and colour balls carry no icon
    }
}

} // namespace

Ball::Ball(int t) : type(t)
{
    setRotation(180);
}

Ball::~Ball() { debugLog("~Ball() invoked"); }

Ball* Ball::create() { return createWithType(getRandomBallType()); }

Ball* Ball::createWithType(BallType t)
{
    // A function kind asked for here gives a plain ball; callers convert it with resetBallType.
    auto* b = new Ball(isFunctionBall(t) ? getRandomBallType() : t);
    return autoreleased(b, b->initBall());
}

// Expects type to be set by the constructor already. initBallWithType comes last because a colour
// ball's first picture is chosen by currentFrame, which is zeroed above it.
bool Ball::initBall()
{
    if (!Sprite::init()) return false;
    functionType = NoType;
    movingIn = 0;
    ready = 0;
    currentPositionInCurve = 0;
    currentFrame = 0;
    frameCount = kSpinFrames;
    flyAngle = 0;
    flySpeed = 35.0f;
    active = 1.0f;
    list = nullptr;
    restoreTimer = 0;
    restorable = 1.0f;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    initBallWithType(BallType(type));
    return true;
}

BallType Ball::getRandomBallType()
{
    const float r = float(random01());
    int t = int(std::floor(r * 7.0f + 51.0f));
    // A draw just under 1 can round up to 1.0f, and 1 * 7 + 51 would give 58, one past Color7. An
    // ordinary draw of 0.5 gives 54.5, so Color4.
    if (t > Color7) t = Color7;
    return BallType(t);
}

// Ten kinds with a tenth of the range each. A draw of 0.35 first falls below bounds[3] = 0.4,
// giving 2 + 3 = GoalBall; a draw of 0.9f or more passes every bound and gives ArrowBall.
BallType Ball::getRandomFunctionBallType()
{
    const float r = float(random01());
    static const float bounds[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    for (int i = 0; i < 9; ++i)
        if (r < bounds[i]) return BallType(PauseBall + i);
    return ArrowBall;
}

Color3B Ball::getColor(BallType t)
{
    switch (t) {
    case Color1: return Color3B(255, 245, 17);
    case Color2: return Color3B(4, 193, 255);
    case Color3: return Color3B(253, 7, 1);
    case Color4: return Color3B(142, 142, 141);
    case Color5: return Color3B(254, 0, 254);
    case Color6: return Color3B(4, 76, 255);
    case Color7: return Color3B(20, 254, 1);
    default: return Color3B(177, 186, 255);
    }
}

void Ball::addHalo()
{
    Sprite* halo = Sprite::createWithSpriteFrameName("ydballeffectbg.png");
    halo->setAnchorPoint(Vec2(0.5f, 0.5f));
    halo->setPosition(28, 28);
    // The tag lets initBallWithType find this child again and take it off a colourless arrow ball.
    addChild(halo, 300, kHaloTag);
    halo->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.5f), DelayTime::create(0.5f), FadeIn::create(0.5f))));
}

// Reads functionType for the picture and type for the tint, so both must be set first. The icon
// shrinks from scale 1 to 1 / 5 = 0.2 in 1.5 seconds and then removes itself.
void Ball::addIcon()
{
    const char* name = iconFrame(functionType);
    if (!name) return;
    Sprite* icon = Sprite::createWithSpriteFrameName(name);
    icon->setColor(getColor(BallType(type)));
    // A glow that adds light: the chain shows through it while it is large.
    icon->setScale(1.0f);
    icon->setBlendFunc(BlendFunc::additive());
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    icon->setPosition(29, 29);
    addChild(icon);
    icon->runAction(Sequence::create(ScaleTo::create(1.5f, 1.0f / kIconShrink), RemoveSelf::create(true)));
}

// A function kind leaves type alone, because that is the colour the ball returns to when its time
// runs out. A plain kind overwrites type but does not clear functionType; a caller turning a
// function ball plain must clear it first, as restoreTimerUpdate does, or the ball will not spin.
void Ball::initBallWithType(BallType t)
{
    if (isFunctionBall(t)) {
        functionType = t;
        addHalo();
        if (type != NoType) addIcon();
        if (type == NoType && t == ArrowBall) removeChildByTag(kHaloTag, true);
        if (t == GoalBall || t == ColorBall) debugLog("FUNCTION PAUSE SET FRMAE*************************************");
        setDisplayFrameWithName(functionFrame(t, type));
        // Starts the expiry in two stages: this check waits for the ball to be on screen, then
        // hands over to restoreTimerUpdate.
        schedule(&Ball::boundaryCheckUpdate, 0);
        return;
    }
    type = t;
    if (t == LastBall) setDisplayFrameWithName("ydlastballbg.png");
    else if (isColorType(t)) showSpinFrame();
}

// Old actions, timers and the halo or icon must go before the new kind is set up, since
// initBallWithType adds its own and would otherwise stack them.
void Ball::resetBallType(BallType t)
{
    stopAllActions();
    unscheduleAllSelectors();
    removeAllChildrenWithCleanup(true);
    initBallWithType(t);
}

// 7 * 48 = 336 frames in one set; the set without symbols starts at this offset in both the name
// list and the frame table.
constexpr int kColourFrames = (Color7 - Color1 + 1) * Ball::kSpinFrames;

// Names of the 48 spin frames of each colour, "jklmarb<c>hd01.png" .. "jklmarb<c>hd48.png", then
// the same without the colour-blind symbols, "jklmarb<c>pl01.png" ...
static const std::string& spinFrameName(int colour, int frame, bool symbols)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        static const char* const patterns[2][2] = {{"jklmarb%dhd0%d.png", "jklmarb%dhd%d.png"},
                                                   {"jklmarb%dpl0%d.png", "jklmarb%dpl%d.png"}};
        // f counts from 0, so f = 8 is picture 9 and still needs the padding zero, while f = 9 is
        // picture 10 and does not.
        for (const auto& set : patterns)
            for (int c = 1; c <= 7; ++c)
                for (int f = 0; f < Ball::kSpinFrames; ++f) all.push_back(format(set[f > 8], c, f + 1));
        return all;
    }();
    // The index must follow the nesting of the loops above: set, colour, frame. Color3 at frame 10
    // gives 2 * 48 + 10 = 106, "jklmarb3hd11.png"; without symbols it is 442, "jklmarb3pl11.png".
    return names[std::size_t((symbols ? 0 : kColourFrames) + (colour - Color1) * Ball::kSpinFrames + frame)];
}

// Shared by all balls. Switching it redraws nothing: a ball picks up the other set when its spin
// frame is next shown.
static bool s_symbols = true;

void Ball::showSymbols(bool on) { s_symbols = on; }
bool Ball::symbolsShown() { return s_symbols; }

// Every ball of a chain changes its spin frame on every move: the frames are looked up by name once
// and kept by set, colour and frame. A missing frame is looked up (and logged) again each time, as a
// name lookup would.
static SpriteFrame* spinFrame(int colour, int frame)
{
    static FrameTable<SpriteFrame*, 2 * kColourFrames> table;
    const bool symbols = Ball::symbolsShown();
    SpriteFrame*& f = table[std::size_t((symbols ? 0 : kColourFrames) + (colour - Color1) * Ball::kSpinFrames + frame)];
    if (!f) f = SpriteFrameCache::getInstance()->spriteFrameByName(spinFrameName(colour, frame, symbols));
    return f;
}

// type must be a colour, as it indexes the frame table; the callers check this. If the frame is
// missing the ball keeps the picture it has.
void Ball::showSpinFrame()
{
    if (SpriteFrame* f = spinFrame(type, currentFrame)) setDisplayFrame(f);
}

void Ball::nextFrame(int n)
{
    // A function ball shows one fixed picture, which a spin frame would overwrite.
    if (!isColorType(type) || functionType != NoType) return;
    currentFrame = (currentFrame + n) % kSpinFrames;
    showSpinFrame();
}

void Ball::previousFrame(int n)
{
    if (!isColorType(type) || functionType != NoType) return;
    // The remainder of a negative number is negative in C++, so a turn is added back: from frame 2
    // back by 5 gives -3, then 45. The outer remainder brings 48 back to 0.
    currentFrame = ((currentFrame - n) % kSpinFrames + kSpinFrames) % kSpinFrames;
    showSpinFrame();
}

// The spin and the stored index change even when the ball has no path or the index lies outside
// it; only position, rotation and drawing order are then left as they were.
void Ball::setCurrentPositionInCurve(int i)
{
    const int d = std::abs(i - currentPositionInCurve);
    if (i > currentPositionInCurve) nextFrame(d);
    else if (i < currentPositionInCurve) previousFrame(d);
    else debugLog("DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDON'T MOVE");
    currentPositionInCurve = i;

    Array<CurvePoint>* path = list ? list->path : nullptr;
    const int count = path ? int(path->count()) : 0;
    if (ENGINE_FAIL_IF(i < 0 || i >= count, "out of bound,god")) return;
    const CurvePoint* p = path->objectAtIndex(std::size_t(i));
    setPosition(p->position);
    setRotation(90.0f - p->angle);
    // isUnderCrossSection reads currentPositionInCurve, so the new index has to be stored before
    // this. Under a crossing the ball drops to 279, below the usual 300, and it is reordered only
    // when the value changes.
    const int z = board && board->isUnderCrossSection(this) ? 279 : 300;
    if (getParent() && getZOrder() != z) getParent()->reorderChild(this, z);
}

// The nine-frame burst of a cleared ball of each colour, made once: every clear bursts several balls.
// An animation missing a frame is made again each time (its lookups log), as before it was kept.
static Animation* burstAnimation(int colour)
{
    static const char* const formats[] = {"zm1b%d.png", "zm2b%d.png", "zm3b%d.png", "zm4b%d.png", "zm5b%d.png", "zm6b%d.png", "zm7b%d.png"};
    constexpr int kFrames = 9;
    static FrameTable<RefPtr<Animation>, Color7 - Color1 + 1> table;
    RefPtr<Animation>& kept = table[std::size_t(colour - Color1)];
    if (kept) return kept.get();
    Animation* anim = Animation::create();
    for (int f = 1; f <= kFrames; ++f) anim->addSpriteFrameWithFrameName(format(formats[colour - Color1], f));
    anim->setDelayPerUnit(0.04f);
    // Only a complete set is kept. Nine frames at 0.04 seconds make a burst of 0.36 seconds.
    if (anim->frameCount() == kFrames) kept = anim;
    return anim;
}

void Ball::explode()
{
    // active doubles as the guard against clearing a ball twice; a ball taken from the cache gets
    // it set to 1 again.
    if (active == 0.0f) return;
    active = 0.0f;
    if (isFunctionBall(this)) {
        ENGINE_ASSERT(getParent() != nullptr, "parent cant be null before explode!");
        removeFromParentAndCleanup(true);
        return;
    }
    debugLog("------ball type------- :%d", type);
    if (isColorType(type) && getParent()) {
        Animation* anim = burstAnimation(type);
        // The burst is a separate sprite on the parent because the ball itself is parked or
        // removed at once. It must copy the position before addToCachedBallArray moves the ball
        // off-screen.
        Sprite* burst = Sprite::create();
        burst->setPosition(getPosition());
        burst->setScale(2.0f);
        getParent()->addChild(burst, 600);
        burst->runAction(Sequence::create(Animate::create(anim), CallFuncN::create([](Node* n) {
            debugLog("explodecallback called");
            n->removeFromParentAndCleanup(true);
        })));
    }
    if (board) board->addToCachedBallArray(this);
    else removeFromParentAndCleanup(true);
}

// Unlike explode, this neither clears active nor offers the ball to the cache; it leaves its
// parent after 0.1 seconds.
void Ball::shrink()
{
    runAction(Sequence::create(ScaleTo::create(0.1f, 0.01f), CallFuncN::create([](Node* n) {
        debugLog("shrinkCallback called");
        n->removeFromParentAndCleanup(true);
    })));
}

// Prepares a ball for parking. It leaves type, list, active and the curve index alone; Board sets
// those when it parks the ball or hands it out.
void Ball::resetData()
{
    setScale(1.0f);
    setOpacity(255);
    functionType = NoType;
    restorable = 1.0f;
    ready = 0;
    movingIn = 0;
    stopAllActions();
    unscheduleAllSelectors();
    unscheduleUpdate();
}

void Ball::removeStreak()
{
    // The trail is held through the retained user-object slot, so it can never dangle.
    if (auto* streak = dynamic_cast<Node*>(getUserObject())) streak->removeFromParentAndCleanup(true);
    setUserObject(nullptr);
}

// The time step is ignored: flySpeed is a distance per frame, not per second.
void Ball::update(float)
{
    if (active == 0.0f) {
        unscheduleUpdate();
        return;
    }
    const bool onBoard = flyStep();
    if (auto* streak = dynamic_cast<Node*>(getUserObject())) streak->setPosition(getPosition());
    if (!onBoard) {
        active = 0.0f;
        removeStreak();
        // flightEnded takes the ball off the flying list and perhaps off the layer, yet
        // unscheduleUpdate still has to run on it, so release comes last.
        retain();  // the flying list may hold the last reference
        if (board) board->flightEnded(this);
        else removeFromParentAndCleanup(true);
        unscheduleUpdate();
        release();
    }
}

// The test uses the place before the move, so a ball gets one more step after crossing the edge.
// At angle 0 from x = 1330 it moves to 1365 and returns true; the next call moves it to 1400 and
// returns false.
bool Ball::flyStep()
{
    const Vec2 before = getPosition();
    const double a = double(flyAngle) * kGamePi / 180.0;
    setPosition(float(before.x + flySpeed * std::cos(a)), float(before.y + flySpeed * std::sin(a)));
    return !(before.x < -60 || before.x > 1340 || before.y < -60 || before.y > 780);
}

// The ball must be 56 units inside all four edges before its time starts to count. Once started,
// the timer keeps running even if the ball leaves that area.
void Ball::boundaryCheckUpdate(float)
{
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    const Size s = Director::getInstance()->getVisibleSize();
    const Vec2 p = getPosition();
    if (p.x >= o.x + 56 && p.x <= o.x + s.width - 56 && p.y >= o.y + 56 && p.y <= o.y + s.height - 56) {
        unschedule(&Ball::boundaryCheckUpdate);
        schedule(&Ball::restoreTimerUpdate, 0);
    }
}

void Ball::restoreTimerUpdate(float dt)
{
    // A ball made permanent stops its timer, but this frame's step still runs to the end.
    if (restorable == 0.0f) unschedule(&Ball::restoreTimerUpdate);
    restoreTimer += dt;
    if (restoreTimer >= kRestoreSeconds) {
        unschedule(&Ball::restoreTimerUpdate);
        restoreTimer = 0;
        // Cleared before the reset so that the ball counts as plain and spins again; type still
        // holds the colour it goes back to.
        functionType = NoType;
        resetBallType(BallType(type));
    }
}
