/*
 * Has the level being edited rated by a background run and shows its progress and outcome on a
 * board left of the button. A press takes a copy of the level and starts the run; update() then
 * polls it and feeds its lines to a tally until the tally is complete or the run ends short.
 * Finishing, a changed level and leaving the screen all go through stop(), which drops the run,
 * sets the next state and redraws, so the board follows state_.
 */
#include "Classes/scenes/RatingPanel.h"

#include "Classes/profile/SoundEffect.h"
#include "Classes/ui/KivNumber.h"
#include "Classes/ui/MenuButton.h"

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"

#include <cmath>

using namespace engine;

const Vec2 RatingPanel::kButtonAt(1200, 50);  // the tool column's last row
// touchBegan() compares both points with the touch's location directly, so the panel has to stay
// unmoved and unscaled.
const Vec2 RatingPanel::kBoardAt(905, 50);

namespace {
constexpr float kRowTop = 22, kRowBottom = -22, kLeft = -195;  // in the board, from its middle
constexpr float kTroughX = 75, kFillHalfWidth = 104;
constexpr int kDigitSpacing = 18, kDigitType = 4;  // the menus' cream digits
} // namespace

RatingPanel* RatingPanel::create(std::function<LevelFile()> level)
{
    auto* p = new RatingPanel;
    return autoreleased(p, p->init(std::move(level)));
}

bool RatingPanel::init(std::function<LevelFile()> level)
{
    if (!Layer::init()) return false;
    level_ = std::move(level);
    if (Menu* menu = frameButton("edrate1.png", "edrate2.png", kButtonAt, [this](Ref*) { rate(); })) {
        addChild(menu, 1);
        // The item is the menu's first child, held so that levelChanged() can enable and dim it;
        // an empty menu leaves it null.
        rateItem_ = menu->getChildren().empty() ? nullptr : dynamic_cast<MenuItem*>(menu->getChildren().front());
    }
    board_ = Node::create();
    board_->setPosition(kBoardAt);
    addChild(board_, 0);
    // Before the editor (1), so a touch on the board or on a Rate it that is off places no point.
    setTouchTargeted(0, true);
    setTouchEnabled(true);
    // Needs board_ in place, since it ends in redraw(). The button stays off until a later call
    // reports a playable level.
    levelChanged(false);
    return true;
}

RatingPanel::~RatingPanel() = default;  // the run goes with the panel, its workers stopped

void RatingPanel::rate()
{
    // Only a running rating blocks a press: after Done, Stopped or Unavailable the same level can
    // be rated again.
    if (state_ == State::Running || !playable_ || !level_) return;
    playButtonSound();
    std::string why;
    const LevelFile level = level_();
    // The key and the run come from the same copy, so the result is filed under the level that was
    // actually rated.
    ratedKey_ = levelFileKey(level);
    run_ = startRating(level, why);
    tally_ = RatingTally();
    result_ = LevelRatingResult();
    if (!run_) {
        debugLog("rating: cannot rate the level here: %s", why.c_str());
        state_ = State::Unavailable;
    } else {
        state_ = State::Running;
        scheduleUpdate();
    }
    redraw();
}

void RatingPanel::levelChanged(bool playable)
{
    playable_ = playable;
    if (state_ == State::Running) debugLog("rating: the level changed, its rating stops");
    // Also clears a finished result off the board, as it belonged to the level before the change.
    stop(State::Idle);
    if (rateItem_) {
        rateItem_->setEnabled(playable);
        rateItem_->setOpacity(playable ? 255 : 110);
    }
}

void RatingPanel::update(float)
{
    if (!run_) return;
    std::vector<std::string> lines;
    const bool going = run_->poll(lines);
    bool counted = false;
    // add() stands first in the `||` so that it runs for each line; the other way round, lines
    // after the first counted one would be skipped.
    for (const std::string& line : lines) counted = tally_.add(line) || counted;
    // Asked before `going`, so a run that ends in the same poll that brings its last lines counts
    // as done, not as stopped.
    if (tally_.complete()) {
        result_ = tally_.result();
        keepRating(ratedKey_, result_);  // for the player's list of levels
        debugLog("rating: casual wins %d of %d, as hard as level %d, expert wins %d of %d", result_.casualWins,
                 result_.casualPlays, result_.asHardAs, result_.expertWins, result_.expertPlays);
        // result_ is filled before this, because the redraw() inside stop() reads it.
        stop(State::Done);
    } else if (!going) {
        debugLog("rating: the workers ended with %d of %d plays in", tally_.playsDone(), tally_.playsWanted());
        stop(State::Stopped);
    } else if (counted && fill_) {
        // Just the bar is stretched here; the board is not rebuilt for each counted line.
        fill_->setScaleX(progress());
    }
}

// Works without a run too, so it can be called repeatedly. The state is set before redraw(), which
// picks the board's content by it.
void RatingPanel::stop(State next)
{
    if (run_) run_->cancel();
    run_.reset();
    unscheduleUpdate();
    state_ = next;
    redraw();
}

void RatingPanel::onExitTransitionDidStart()
{
    // Leaving the editor: the rating is not wanted any more, even while the screen fades out.
    const bool running = run_ != nullptr;
    // `running` is read first, since this call resets run_.
    stop(State::Idle);
    if (running) debugLog("rating: the editor is left, its rating stops");
    Layer::onExitTransitionDidStart();
}

void RatingPanel::onExit()
{
    stop(State::Idle);
    Layer::onExit();
}

// Claims touches on the button's area, x 1130 to 1270 and y 24 to 76, even while it is disabled,
// and on the board while it is visible. Other touches go on to the editor.
bool RatingPanel::touchBegan(Touch* touch)
{
    const Vec2 at = touch->getLocation();
    const bool onButton = rateItem_ && std::fabs(at.x - kButtonAt.x) <= 70 && std::fabs(at.y - kButtonAt.y) <= 26;
    const bool onBoard = board_->isVisible() && std::fabs(at.x - kBoardAt.x) <= kBoardHalfWidth
                         && std::fabs(at.y - kBoardAt.y) <= kBoardHalfHeight;
    return onButton || onBoard;
}

void RatingPanel::addWords(const char* frame, float x, float y)
{
    if (Sprite* s = Sprite::createWithSpriteFrameName(frame)) {
        s->setAnchorPoint(Vec2(0, 0.5f));
        s->setPosition(x, y);
        board_->addChild(s, 1);
    }
}

void RatingPanel::addNumber(int number, float x, float y)
{
    if (KivNumber* n = KivNumber::create(number, kDigitSpacing, kDigitType)) {
        n->setPosition(x, y - 16);
        board_->addChild(n, 1);
    }
}

void RatingPanel::redraw()
{
    if (!board_) return;
    board_->removeAllChildrenWithCleanup(true);
    // The old bar went with the board's children; update() tests this pointer before scaling, so
    // it must not outlive them.
    fill_ = nullptr;
    board_->setVisible(state_ != State::Idle);
    if (state_ == State::Idle) return;
    if (Sprite* back = Sprite::createWithSpriteFrameName("edrateboard.png")) board_->addChild(back, 0);
    switch (state_) {
    // Idle has already returned above; the case keeps the switch complete.
    case State::Idle:
        break;
    case State::Running:
        addWords("edraterun.png", kLeft, 0);
        if (Sprite* trough = Sprite::createWithSpriteFrameName("edratetrough.png")) {
            trough->setPosition(kTroughX, 0);
            board_->addChild(trough, 1);
        }
        if (Sprite* fill = Sprite::createWithSpriteFrameName("edratefill.png")) {
            fill->setAnchorPoint(Vec2(0, 0.5f));
            // Anchored at its left end, so scaling grows the bar to the right from 75 - 104 = -29.
            fill->setPosition(kTroughX - kFillHalfWidth, 1);
            fill->setScaleX(progress());
            board_->addChild(fill, 2);
            fill_ = fill;
        }
        break;
    case State::Done: {
        const int percent = int(std::lround(result_.casualWinRate() * 100));
        addWords("edratecasual.png", kLeft, kRowTop);
        addNumber(percent, 20, kRowTop);
        // The sign follows the digits: two put it at 20 + 36 + 4 = 60, three at 78.
        addWords("edratepct.png", 20 + kDigitSpacing * float(KivNumber::getIntArray(percent).size()) + 4, kRowTop);
        // A level the expert cannot win shows that mark even if asHardAs is set; otherwise a
        // positive asHardAs names a level, and zero or less falls to the last wording.
        if (result_.expertCannotWin()) {
            if (Sprite* mark = Sprite::createWithSpriteFrameName("edratemark.png")) {
                mark->setPosition(kLeft + 16, kRowBottom);
                board_->addChild(mark, 1);
            }
            addWords("edrateexpert.png", kLeft + 40, kRowBottom);
        } else if (result_.asHardAs > 0) {
            addWords("edratelevel.png", kLeft, kRowBottom);
            addNumber(result_.asHardAs, 60, kRowBottom);
        } else {
            addWords("edratehardest.png", kLeft, kRowBottom);
        }
        break;
    }
    case State::Stopped:
        addWords("edratefail.png", kLeft, 0);
        break;
    case State::Unavailable:
        addWords("edrateoff.png", kLeft, 0);
        break;
    }
}
