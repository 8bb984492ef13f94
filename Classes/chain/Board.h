#pragma once
// The board of the level in play: the layer its nodes live on, its chains, the shooter, the balls in
// flight, the cache of parked balls and the table of crossings. Balls and the shooter are handed the
// board they are on and ask it for these; the level manager owns it.
#include "Classes/chain/Ball.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"

class DLinkList;
class PlayEffects;
class Shooter;
namespace engine {
class Layer;
} // namespace engine

class Board {
public:
    Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // b on the layer at drawing order z (when there is a layer), with this as its board.
    void addBall(Ball* b, int z);
    // Parks b off-screen for reuse (at most cachedBallLimit), or takes it off the layer: function
    // balls and balls beyond the limit.
    void addToCachedBallArray(Ball* b);
    // A parked ball, or a new one on the layer; NoType = a random colour. Index 0, active.
    Ball* getBallFromCachedBallArray(BallType t);
    // A fired ball that has left the screen: off the flying list, into the cache.
    void flightEnded(Ball* b);
    // The ball's index lies in one of the crossing ranges of the level in play (playedLevel).
    bool isUnderCrossSection(const Ball* b) const;
    void initCrossSectionDict();  // creates the (empty) table once
    // The display effects and sounds of play, or null when there are none.
    PlayEffects* playEffects() const { return effects; }
    void playSound(const char* file) const;

    int playedLevel = 1;                          // the level in play, told by whoever sets its data up
    engine::Layer* gameLayer = nullptr;           // not owned
    PlayEffects* effects = nullptr;               // not owned; the game layer, when there is one
    Shooter* shooter = nullptr;                   // child of the game layer
    engine::Vec2 shooterPosition{440, 460};
    engine::Vec2 parkingPosition{-1000, -600};    // off-screen waiting place
    engine::Array<DLinkList>* chains = nullptr;   // retained
    engine::Array<Ball>* flyingBalls = nullptr;   // fired balls in flight, retained
    engine::Array<Ball>* cachedBallArray = nullptr;  // parked balls, retained
    int cachedBallLimit = 10;
    // Level number -> array of CrossSectionRange; retained, created by initCrossSectionDict, empty
    // for every level.
    engine::Dictionary* crossSectionDict = nullptr;

protected:
    ~Board();
};
