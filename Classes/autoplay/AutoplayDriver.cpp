/*
 * Plays the program unattended by looking at the running scene on each scheduler step. A game
 * layer hands the frame to the computer player; a won or failed layer starts a timer that ends in
 * a tap on its button. Any other screen resets the timer.
 */
#include "Classes/autoplay/AutoplayDriver.h"

#include "Classes/level/LevelManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerLevelFailed.h"
#include "Classes/scenes/LayerLevelWin.h"

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

namespace {

template <class T>
T* layerOf(engine::Director& d)
{
    engine::Scene* scene = d.getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (T* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

} // namespace

AutoplayDriver::AutoplayDriver(const Skill& skill, unsigned seed) : player_(skill, seed), tap_(ComputerPlayer::directorTap) {}

AutoplayDriver::~AutoplayDriver() { stop(); }

void AutoplayDriver::setTap(ComputerPlayer::Tap tap)
{
    // The driver taps result screens and the player taps the board, so both need the function.
    tap_ = tap;
    player_.setTap(std::move(tap));
}

void AutoplayDriver::start(engine::Director& director)
{
    director_ = &director;
    // The callback captures this, so it must be unscheduled before the driver dies; the destructor
    // does so through stop.
    director.getScheduler()->scheduleUpdate(this, -900, [this](float dt) { step(dt); });
}

void AutoplayDriver::stop()
{
    if (director_) director_->getScheduler()->unscheduleUpdate(this);
    director_ = nullptr;
}

void AutoplayDriver::step(float dt)
{
    if (!director_) return;
    if (GameLayer* game = layerOf<GameLayer>(*director_)) {
        onScreen_ = 0;
        // Counts on the first frame in a game scene only. A retry after a failed screen counts
        // again.
        if (!inLevel_) ++levels_;
        inLevel_ = true;
        // Once the level is over the game layer lets its level manager go; nothing is left to play.
        if (!game->isLevelOver()) player_.step(*LevelManager::sharedLevelManager(), dt);
        return;
    }
    inLevel_ = false;
    if (!layerOf<LayerLevelWin>(*director_) && !layerOf<LayerLevelFailed>(*director_)) {
        onScreen_ = 0;
        return;
    }
    onScreen_ += dt;
    if (onScreen_ < kScreenWait) return;
    tap_(engine::Vec2(kButtonX, kButtonY));
    onScreen_ = kScreenWait - 2.0f;  // taps again in two seconds if the screen is still there
}
