#include "Classes/autoplay/ComputerPlayer.h"

#include "Classes/autoplay/BoardView.h"
#include "Classes/base/GamePi.h"

#include "engine/director/Director.h"
#include "engine/input/InputQueue.h"

#include <cmath>

using engine::Vec2;

namespace {

constexpr int kFingerId = 7;
constexpr float kSwapSeconds = 0.15f;     // the swap's move is 0.1 s; a person waits for it
constexpr float kShotTimeout = 0.3f;      // a touch that fired nothing (shooter not ready) is given up
constexpr float kSwapSquareHalf = 60;     // touches within this of the shooter (x and y) swap
constexpr int kQuietMargin = 3 * 28;      // curve points behind a sliding ball that its run cannot reach
constexpr float kPauseButtonX = 1175, kPauseButtonY = 670, kPauseButtonHalf = 45;

} // namespace

void ComputerPlayer::directorTap(const Vec2& at)
{
    engine::InputQueue* input = engine::Director::getInstance()->getInputQueue();
    input->touchBegan(kFingerId, at);
    input->touchEnded(kFingerId, at);
}

ComputerPlayer::ComputerPlayer(const Skill& skill, unsigned seed)
    : skill_(skill), chooser_(skill), random_(seed), tap_(directorTap)
{
}

float ComputerPlayer::reaction()
{
    return skill_.reactionSeconds + skill_.reactionSpread * std::uniform_real_distribution<float>(0, 1)(random_);
}

// Normal by Box-Muller from the player's generator, the same on every standard library.
float ComputerPlayer::aimError()
{
    const double u1 = (double(random_()) + 1.0) / 4294967297.0, u2 = double(random_()) / 4294967296.0;
    return float(std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979 * u2)) * skill_.aimErrorDegrees;
}

Vec2 ComputerPlayer::touchPointFor(const Vec2& from, float angle)
{
    const double a = double(angle) * kGamePi / 180.0;
    const Vec2 dir(float(std::cos(a)), float(std::sin(a)));
    Vec2 last = from + dir * (kSwapSquareHalf * 1.5f);
    for (float r = 400; r >= kSwapSquareHalf * 1.5f; r -= 10) {
        const Vec2 p = from + dir * r;
        const bool onScreen = p.x >= 1 && p.x <= 1279 && p.y >= 1 && p.y <= 719;
        const bool onPause = std::fabs(p.x - kPauseButtonX) <= kPauseButtonHalf && std::fabs(p.y - kPauseButtonY) <= kPauseButtonHalf;
        const bool swaps = std::fabs(p.x - from.x) <= kSwapSquareHalf && std::fabs(p.y - from.y) <= kSwapSquareHalf;
        if (onScreen && !onPause && !swaps) return p;
        last = p;
    }
    return last;
}

void ComputerPlayer::fire(const BoardView& view, const ShotChooser::Choice& choice)
{
    const ShotChooser::Outcome& o = choice.outcome;
    discarded_ = o.chain < 0 && o.cleared == 0;
    const bool quiet = skill_.firesPastQuietShots && o.chain >= 0 && o.run > 0 && o.run < 3;
    quietChain_ = quiet ? o.chain : -1;
    quietIndex_ = quiet ? view.chains[std::size_t(o.chain)].balls[std::size_t(o.hit)].index : 0;
    tap_(touchPointFor(view.shooter.at, choice.angle + aimError()));
    ++shots_;
    phase_ = Phase::Fired;
    timer_ = kShotTimeout;
}

void ComputerPlayer::step(LevelManager& level, float dt)
{
    const BoardView now = BoardView::capture(level, false);
    if (!now.playing) {
        phase_ = Phase::Waiting;
        timer_ = 0;
        return;
    }
    if (now.ballsInAir == 0) quietChain_ = -1;
    // A ball it threw off the board changes nothing there, and one that slides in without a clear
    // changes nothing well behind it: a player who knows that need not watch it land.
    const int ignored = (skill_.firesPastDiscards && discarded_) || quietChain_ >= 0 ? 1 : 0;
    const bool ready = now.shooter.loadedReady && now.ballsInAir <= ignored;
    switch (phase_) {
    case Phase::Waiting:
        timer_ = ready ? timer_ + dt : 0;
        if (timer_ >= skill_.settleSeconds) {
            phase_ = Phase::Reacting;
            timer_ = reaction();
        }
        break;
    case Phase::Reacting: {
        if ((timer_ -= dt) > 0) break;
        const BoardView view = BoardView::capture(level);
        bool anyBall = false;
        for (const SeenChain& c : view.chains) anyBall |= !c.balls.empty();
        if (!anyBall || !ready) {  // nothing to aim at yet
            phase_ = Phase::Waiting;
            timer_ = 0;
            break;
        }
        if (view.ballsInAir > 0 && quietChain_ >= 0) {
            // Only a clear well behind the ball still sliding in is worth not waiting for.
            const ShotChooser::Choice behind = chooser_.chooseBehind(view, quietChain_, quietIndex_ - kQuietMargin);
            if (behind.outcome.cleared >= 3) {
                fire(view, behind);
            } else {
                phase_ = Phase::Waiting;
                timer_ = 0;
            }
            break;
        }
        const ShotChooser::Choice choice = chooser_.choose(view);
        if (!choice.swap) {
            fire(view, choice);
            break;
        }
        tap_(view.shooter.at);
        ++swaps_;
        phase_ = Phase::Swapping;
        timer_ = kSwapSeconds;
        break;
    }
    case Phase::Swapping: {
        if ((timer_ -= dt) > 0) break;
        const BoardView view = BoardView::capture(level);
        fire(view, chooser_.chooseLoaded(view));
        break;
    }
    case Phase::Fired:
        if (now.ballsInAir > 0 || (timer_ -= dt) <= 0) {
            phase_ = Phase::Waiting;
            timer_ = 0;
        }
        break;
    }
}
