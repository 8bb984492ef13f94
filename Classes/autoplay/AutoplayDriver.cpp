#include "Classes/autoplay/AutoplayDriver.h"

#include "Classes/level/LevelManager.h"
#include "Classes/profile/BonusLevels.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerLevelFailed.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "Classes/scenes/LayerThemeSelect.h"
#include "Classes/scenes/LevelSelectLayer.h"

#include "engine/base/Log.h"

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
        if (!inLevel_) ++levels_;
        inLevel_ = true;
        // Paused from outside (the window went to the background): Resume, as a player back at the
        // game would, or the computer player would wait on the pause panel for ever.
        if (game->pauseLayer && !game->isLevelOver()) {
            onScreen_ += dt;
            if (onScreen_ < kScreenWait) return;
            tap_(engine::Vec2(kResumeX, kResumeY));
            onScreen_ = kScreenWait - 2.0f;
            return;
        }
        onScreen_ = 0;
        // Once the level is over the game layer lets its level manager go; nothing is left to play.
        if (!game->isLevelOver()) player_.step(*LevelManager::sharedLevelManager(), dt);
        return;
    }
    inLevel_ = false;
    engine::Vec2 at;
    if (done_ || !tapPoint(at)) {
        onScreen_ = 0;
        return;
    }
    onScreen_ += dt;
    if (onScreen_ < kScreenWait) return;
    // The level counter starts again after the last level: its won screen is the end of the game.
    if (layerOf<LayerLevelWin>(*director_) && sharedKivUserDefaultManager()->currentLevel == 1) {
        done_ = true;
        engine::log("autoplay: the game is done: level %d won, %d level%s played", bonus::kLastLevel, levels_, levels_ == 1 ? "" : "s");
        if (onDone) onDone(*this);
        return;
    }
    tap_(at);
    onScreen_ = kScreenWait - 2.0f;  // taps again in two seconds if the screen is still there
}

bool AutoplayDriver::tapPoint(engine::Vec2& at)
{
    if (layerOf<LayerLevelWin>(*director_) || layerOf<LayerLevelFailed>(*director_)) {
        at = engine::Vec2(kButtonX, kButtonY);
        return true;
    }
    if (layerOf<LayerThemeSelect>(*director_)) {
        at = engine::Vec2(kCardX, kCardY);
        return true;
    }
    if (layerOf<LevelSelectLayer>(*director_)) {
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        const int first = LevelSelectLayer::firstLevelOf(profile->currentTheme);
        const int level = profile->currentLevel;
        if (level < first || level > LevelSelectLayer::lastLevelOf(profile->currentTheme)) return false;
        at = LevelSelectLayer::buttonPosition(level - first);
        return true;
    }
    return false;
}
