#pragma once
// The turret in the middle of the board. It holds three balls (the loaded ball in its mouth and two
// waiting ones), turns to the player's touch, fires, rotates its balls on a swap, and, once every ball
// of the level is on the track, only hands out colours that are still in the chain. It also shows the
// aim line, turns loaded balls into arrows and draws the lightning bolts.
//
// Geometry in design units: the mouth is 78 from the centre along the aim, the third ball 67 behind.
// Rotation is the engine's clockwise degrees; the aim direction (counter-clockwise from +x) is
// -rotation - 90, so rotation 0 points straight down.
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

#include "Classes/chain/Ball.h"

class Board;
class DLinkList;

class Shooter : public engine::Sprite {
public:
    static constexpr int kAimLineTag = 911914;
    static constexpr float kMouthDistance = 78.0f;
    static constexpr float kThirdBallDistance = 67.0f;
    static constexpr float kReloadSeconds = 0.1f;  // fastest fire rate: one shot per 0.1 s

    // A shooter on board (its layer, shooter position, parking place, flying list and cache).
    static Shooter* create(Board* board);
    bool init() override;
    ~Shooter() override;

    // Fires the loaded ball when canShoot is 1; otherwise nothing happens (no sound, no ball).
    void shoot();
    // Rotates the three balls: loaded -> third, third -> centre, centre -> mouth. Always allowed.
    void swapBall();
    // A new plain ball (autoreleased, not yet on screen) whose colour obeys the colour rule.
    Ball* getAllowedColorBall();
    bool isBallTypeAllowed(Ball* ball) const;
    // Recomputes the colours present in the chain and replaces shooter balls that lost their colour.
    void checkColor(DLinkList* chain);
    // One bolt picture from the shooter: duration in seconds, rotation in engine degrees.
    void createLightning(const engine::Color3B& colour, float duration, float rotation);
    void enableAim(float seconds);
    void addArrowTimes(int n);
    // Gives the loaded ball kind or colour t. A ball still moving into the mouth arrives first, so its
    // arrival is never lost with the actions the reset stops.
    void resetLoadedBall(BallType t, bool permanent);
    // The game layer's touch: inside the 120 x 120 square around the shooter (edges included) it
    // swaps and returns false (touch not claimed); elsewhere it turns to the touch, puts the loaded
    // ball at the new mouth, fires and returns true.
    bool handleTouch(const engine::Vec2& touch);
    // Whether a point lies in that swap square (edges included).
    bool inSwapArea(const engine::Vec2& point) const;
    // Turns to aim at a point, or along a direction (design space, y up); nothing else changes.
    void aimAt(const engine::Vec2& point);
    void aimAlong(const engine::Vec2& direction);

    // Places the three balls, spins them and runs the aim line down; dt in seconds.
    void update(float dt) override;

    // Action callbacks.
    void shootFinishedCallback(Ball* ball);
    void enableShooterCallback();
    void removeSpriteCallback(engine::Node* node);
    void swapFinishedCallback();

    // Aim direction in degrees counter-clockwise from +x.
    float aimAngle() const { return -getRotation() - 90.0f; }

    Ball* thirdBall = nullptr;    // waiting ball behind the centre, scale 0.25
    Ball* nextBall = nullptr;     // waiting ball at the centre, scale 0.4
    Ball* currentBall = nullptr;  // loaded ball in the mouth, scale 1.0
    engine::Sprite* bodySprite = nullptr;  // child, turns with the shooter
    engine::Sprite* baseSprite = nullptr;  // on the game layer, does not turn
    unsigned char canShoot = 0;            // firing is ignored while 0
    unsigned char chainColorsKnown = 0;    // 1 once a colour check found a non-empty chain
    unsigned char colorPresent[7] = {};    // colours 51..57 seen by the last colour check
    float aimTime = 0;                     // seconds of aim line left
    float arrowTimes = 0;                  // further loaded balls to turn into arrows
    Board* board = nullptr;                // not owned: the board owns the shooter

private:
    engine::RefPtr<Ball> loadingBall;  // the ball moving into the mouth, held until it arrives
    void settleLoadingBall();           // runs the arrival of a ball still moving into the mouth
    Ball* addShooterBall(float scale);  // an allowed ball on the game layer at the parking place
    engine::Vec2 parkingPosition() const;
    static void placeBall(Ball* ball, const engine::Vec2& p, float rotation);
};
