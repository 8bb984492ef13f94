#pragma once
// The board's display effects and sounds that chain motion, shots, clears and function balls ask the
// game scene for. The game scene's layer provides them by also deriving from this interface and
// hands itself to the board (Board::effects); a board without effects shows and sounds nothing, so
// the same play runs headless.
#include "engine/base/Geometry.h"

class PlayEffects {
public:
    virtual ~PlayEffects() = default;
    virtual void addScore(int points) = 0;
    // Share of the level's balls emitted, 0..1.
    virtual void updateProgressInfo(float fraction) = 0;
    virtual void addGold(int combos) = 0;
    // The combo bonus: awards its points and shows its picture.
    virtual void displayCombos(int combos) = 0;
    // Points are design-unit positions on the game layer.
    virtual void displayExplodeWave(const engine::Vec2& point) = 0;
    // Also plays the bomb sound and shakes the screen.
    virtual void PlayExplosion(const engine::Vec2& point) = 0;
    virtual void displayHaloBlue(const engine::Vec2& point) = 0;

    // The play's counts for the records (nothing in the rules depends on them): a ball fired, a
    // fired ball whose arrival cleared a run, a run of `balls` cleared as the combo's `combo`-th clear.
    virtual void shotFired() {}
    virtual void shotCleared() {}
    virtual void runCleared(int /*balls*/, int /*combo*/) {}
    // The points a clear earns, floating up from the middle of the cleared run.
    virtual void showClearScore(int points, const engine::Vec2& point) = 0;
    // A one-shot sound of play, "sound/ydshootsnd.mp3".
    virtual void playSound(const char* file) = 0;
};
