#pragma once
// The turret in the middle of the board: holds the loaded ball and two waiting balls and fires.
// For now only what the level manager reads and switches; aiming and firing come later.
#include "engine/Sprite.h"

class Ball;

class Shooter : public engine::Sprite {
public:
    static Shooter* create();
    bool init() override;

    Ball* thirdBall = nullptr;    // waiting ball behind the centre
    Ball* nextBall = nullptr;     // waiting ball at the centre
    Ball* currentBall = nullptr;  // loaded ball in the mouth
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* baseSprite = nullptr;
    unsigned char canShoot = 0;          // firing is ignored while 0
    unsigned char chainColorsKnown = 0;  // 1 once a colour check found a non-empty chain
};
