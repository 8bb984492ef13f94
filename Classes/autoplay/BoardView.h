#pragma once
// What a player sees of the board at one moment: the balls on screen along each track with their
// colours and function kinds, the track itself, the shooter with its loaded and waiting ball, and
// whether a fired ball is still on its way. The computer player decides on this alone.
//
// Positions in design units (1280 x 720, origin bottom-left); a ball's place on its track is its
// curve-point index (points 2 units apart, touching balls 28 apart).
#include "engine/base/Geometry.h"

#include <vector>

class LevelManager;

struct SeenBall {
    engine::Vec2 at;
    int index = 0;   // curve-point index on its track
    int colour = 0;  // 51..57
    int kind = 0;    // function kind 2..11, 0 for a plain ball
};

struct SeenChain {
    std::vector<SeenBall> balls;     // on-screen balls, rearmost first
    std::vector<engine::Vec2> path;  // the track, one point per curve-point index
};

struct SeenShooter {
    engine::Vec2 at;
    int loadedColour = 0, loadedKind = 0;  // the ball in the mouth
    int nextColour = 0, nextKind = 0;      // the ball at the centre, loaded by a swap
    int thirdColour = 0, thirdKind = 0;    // the small ball behind the centre, next after that
    bool loadedReady = false;              // the loaded ball sits in the mouth
};

struct BoardView {
    std::vector<SeenChain> chains;
    SeenShooter shooter;
    int ballsInAir = 0;   // fired balls still flying or sliding into a chain
    bool playing = false; // the level runs and is neither paused nor ended
    bool allOut = false;  // the progress bar is full: every ball of the level has come onto the track

    // The board of the level in play. Balls off the screen (still rolling in) are left out. Without
    // `withBalls` only the shooter, the balls in the air and the play state are filled in (cheap
    // enough for every frame).
    static BoardView capture(LevelManager& level, bool withBalls = true);
    static bool onScreen(const engine::Vec2& p) { return p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 720; }
};
