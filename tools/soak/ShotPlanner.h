#pragma once
// The scripted player's eye: where a ball fired now along an angle would land, by the level's own hit
// test, and which angle joins a ball of a colour to the longest run of that colour.
#include "Classes/base/GamePi.h"
#include "Classes/chain/Ball.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/level/LevelManager.h"
#include "Classes/shooting/Shooter.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cmath>

class ShotPlanner {
public:
    struct Shot {
        float angle = 0;
        int run = -1;  // balls of the shot's colour the shot would join; -1: no such shot
    };

    static engine::Vec2 heading(float degrees)
    {
        const double a = double(degrees) * kGamePi / 180.0;
        return engine::Vec2(float(std::cos(a)), float(std::sin(a)));
    }
    static bool onBoard(const engine::Vec2& p) { return p.x > 40 && p.x < 1240 && p.y > 40 && p.y < 640; }

    // The chain ball a ball of `colour` fired now along `angle` would meet first, or null when it
    // would leave the board.
    Ball* wouldHit(float angle, int colour)
    {
        LevelManager* lm = LevelManager::sharedLevelManager();
        if (!probe_) probe_ = Ball::create();
        const engine::Vec2 mouth = lm->shooter->getPosition() + heading(angle) * Shooter::kMouthDistance;
        probe_->type = colour;
        for (int k = 0; k < 40; ++k) {
            probe_->setPosition(mouth + heading(angle) * (35.0f * k));
            if (!onBoard(probe_->getPosition())) return nullptr;
            if (Ball* hit = lm->shots.checkCollision(probe_.get())) return hit;
        }
        return nullptr;
    }

    // Aims at every ball of the colour on the board, a little ahead of it (the chain moves on while
    // the shot flies), and keeps the angle that makes the longest run.
    Shot bestShot(int colour)
    {
        LevelManager* lm = LevelManager::sharedLevelManager();
        Shot best;
        const engine::Vec2 c = lm->shooter->getPosition();
        for (DLinkList* chain : *lm->chains) {
            if (!chain->head) continue;
            for (MyNode* n = chain->head->next; n; n = n->next) {
                if (n->ball->type != colour || !onBoard(n->ball->getPosition())) continue;
                const int lead = std::min(n->ball->currentPositionInCurve + 6, int(chain->path->count()) - 1);
                const engine::Vec2 at = chain->path->objectAtIndex(std::size_t(lead))->position;
                const float angle = float(std::atan2(at.y - c.y, at.x - c.x) * 180.0 / kGamePi);
                Ball* hit = wouldHit(angle, colour);
                if (!hit || hit->type != colour || !hit->list) continue;
                const int run = lm->clearCheck(hit->list->GetNode(hit), false);
                if (run > best.run) best = {angle, run};
            }
        }
        return best;
    }

    // Somewhere a ball flies off without touching the chain, to get the next colour.
    float emptyDirection(int colour)
    {
        for (int a = 0; a < 360; a += 5)
            if (!wouldHit(float(a), colour)) return float(a);
        return 90;
    }

    // Drops the probe ball (before the fixture's leak check).
    void reset() { probe_ = nullptr; }

private:
    engine::RefPtr<Ball> probe_;
};
