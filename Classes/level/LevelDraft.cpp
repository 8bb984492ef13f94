/*
 * Edits a level in memory and keeps whole copies of it as its undo and redo history. An edit first
 * checks that it would change something, then calls step() to save the old state, and only then
 * touches level_. A drag works differently: beginDrag takes the copy, dragTo changes level_
 * directly, and endDrag files the copy as one step if anything moved. Positions are clamped on the
 * way in, while problem() leaves the verdict on the level as a whole to the file reader.
 */
#include "Classes/level/LevelDraft.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

LevelDraft::LevelDraft(LevelFile start) : level_(std::move(start)) {}

Vec2 LevelDraft::onBoard(Vec2 p)
{
    const LevelFileBounds& b = kLevelFileBounds;
    return Vec2(std::clamp(p.x, b.minX, b.maxX), std::clamp(p.y, b.minY, b.maxY));
}

Vec2 LevelDraft::onScreen(Vec2 p) { return Vec2(std::clamp(p.x, 0.0f, 1280.0f), std::clamp(p.y, 0.0f, 720.0f)); }

// Must run after an edit's checks and before its change: earlier, a refused edit would leave an
// empty undo step and lose the redo stack; later, the saved copy would already hold the change.
void LevelDraft::step()
{
    undo_.push_back(level_);
    if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
    redo_.clear();
}

std::vector<Vec2>& LevelDraft::path() { return path_ == 0 ? level_.mainPath : level_.secondPath; }

bool LevelDraft::selectPath(int path)
{
    // drag_ is an index into the selected path, so switching paths during a drag would make it
    // point into the wrong list.
    if (path < 0 || path > 1 || path == path_ || dragging()) return false;
    path_ = path;
    return true;
}

bool LevelDraft::placePoint(Vec2 at) { return insertPoint(int(path().size()), at); }

bool LevelDraft::insertPoint(int before, Vec2 at)
{
    const int most = path_ == 0 ? kLevelFileBounds.maxMainPathPoints : kLevelFileBounds.maxSecondPathPoints;
    // A `before` equal to the count is allowed and appends, which is how placePoint uses it.
    if (before < 0 || before > int(path().size()) || int(path().size()) >= most) return false;
    step();
    path().insert(path().begin() + before, onBoard(at));
    return true;
}

bool LevelDraft::deletePoint(int index)
{
    if (index < 0 || index >= int(path().size())) return false;
    step();
    path().erase(path().begin() + index);
    return true;
}

bool LevelDraft::moveShooter(Vec2 to)
{
    // Clamped before the comparison, so pushing a shooter already at the edge further out counts
    // as no change and makes no step.
    to = onScreen(to);
    if (to == level_.shooter) return false;
    step();
    level_.shooter = to;
    return true;
}

bool LevelDraft::moveHole(Vec2 to)
{
    to = onScreen(to);
    if (to == level_.hole) return false;
    step();
    level_.hole = to;
    return true;
}

bool LevelDraft::addCrossing(LevelFileCrossing crossing)
{
    std::vector<LevelFileCrossing>& all = level_.crossings;
    if (int(all.size()) >= kLevelFileBounds.maxCrossings || std::find(all.begin(), all.end(), crossing) != all.end() ||
        crossing.first < 0 || crossing.first > crossing.last || crossing.last > kLevelFileBounds.maxCrossingIndex)
        return false;
    step();
    // Kept in path order, as the built-in levels list theirs.
    all.insert(std::upper_bound(all.begin(), all.end(), crossing,
                                [](const LevelFileCrossing& a, const LevelFileCrossing& b) { return a.first < b.first; }),
               crossing);
    return true;
}

bool LevelDraft::removeCrossing(int index)
{
    if (index < 0 || index >= int(level_.crossings.size())) return false;
    step();
    level_.crossings.erase(level_.crossings.begin() + index);
    return true;
}

namespace {
// Ties a number to its LevelFile member and its bounds. A null field marks mostlyLongRuns, which
// is not reached through an int member and is handled as 0 or 1.
struct NumberRange {
    int LevelFile::*field;
    int least, most;
};
NumberRange rangeOf(LevelDraft::Number which)
{
    const LevelFileBounds& b = kLevelFileBounds;
    switch (which) {
    case LevelDraft::Number::Theme: return {&LevelFile::theme, b.minTheme, b.maxTheme};
    case LevelDraft::Number::TotalBalls: return {&LevelFile::totalBalls, b.minTotalBalls, b.maxTotalBalls};
    case LevelDraft::Number::RollIn: return {&LevelFile::rollIn, b.minRollIn, b.maxRollIn};
    case LevelDraft::Number::LongestRun: return {&LevelFile::longestRun, b.minLongestRun, b.maxLongestRun};
    case LevelDraft::Number::MostlyLongRuns: break;
    }
    return {nullptr, 0, 1};
}
} // namespace

int LevelDraft::number(Number which) const
{
    const NumberRange r = rangeOf(which);
    return r.field ? level_.*r.field : int(level_.mostlyLongRuns);
}

bool LevelDraft::changeNumber(Number which, int steps)
{
    const NumberRange r = rangeOf(which);
    const int now = number(which);
    // With TotalBalls at 57, one step up gives 67, keeping the 7, unless the bound cuts it short.
    // At the bound the clamp gives back the present value and the next line refuses.
    const int to = std::clamp(now + steps * stepOf(which), r.least, r.most);
    if (to == now || dragging()) return false;
    step();
    if (r.field) level_.*r.field = to;
    else level_.mostlyLongRuns = to != 0;
    return true;
}

bool LevelDraft::beginDrag(int index)
{
    if (index < 0 || index >= int(path().size())) return false;
    drag_ = index;
    dragMark_ = Mark::None;
    // The copy is held apart from the undo stack until endDrag knows whether the drag moved
    // anything.
    beforeDrag_ = level_;
    dragMoved_ = false;
    return true;
}

bool LevelDraft::beginDrag(Mark mark)
{
    if (mark == Mark::None) return false;
    dragMark_ = mark;
    drag_ = -1;
    beforeDrag_ = level_;
    dragMoved_ = false;
    return true;
}

void LevelDraft::dragTo(Vec2 to)
{
    if (dragMark_ != Mark::None) {
        // The shooter and the hole stay on the screen, as moveShooter and moveHole keep them.
        to = onScreen(to);
        Vec2& mark = dragMark_ == Mark::Shooter ? level_.shooter : level_.hole;
        // Once set, the flag stays set, so a drag that ends back where it began still becomes a
        // step.
        dragMoved_ |= !(to == mark);
        mark = to;
        return;
    }
    if (drag_ < 0) return;
    to = onBoard(to);
    Vec2& p = path()[std::size_t(drag_)];
    dragMoved_ |= !(to == p);
    p = to;
}

void LevelDraft::endDrag()
{
    if (!dragging()) return;
    drag_ = -1;
    dragMark_ = Mark::None;
    // A press without movement leaves both stacks alone, so redo still works after it.
    if (!dragMoved_) return;
    // The whole drag is the one step back to where it began.
    undo_.push_back(std::move(beforeDrag_));
    if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
    redo_.clear();
}

bool LevelDraft::undo()
{
    // Refused during a drag, because endDrag would afterwards file beforeDrag_ on top of a history
    // that had moved on.
    if (undo_.empty() || dragging()) return false;
    redo_.push_back(std::move(level_));
    level_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool LevelDraft::redo()
{
    if (redo_.empty() || dragging()) return false;
    undo_.push_back(std::move(level_));
    level_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

int LevelDraft::pointNear(Vec2 at, float reach) const
{
    int best = -1;
    float bestDistance = reach;
    for (int i = 0; i < int(points().size()); ++i) {
        const Vec2 p = points()[std::size_t(i)];
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        // A point exactly at `reach` counts, and of equally near points the later one wins: with
        // reach 10 and distances 8, 5 and 5 the result is index 2.
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::string LevelDraft::problem() const
{
    // One judge for drafts and files: what the reader refuses cannot be played.
    LevelFile read;
    std::string error;
    // Writes the level out and reads it back on every call, playable() included, so the cost grows
    // with the level.
    return readLevelFile(writeLevelFile(level_), read, error) ? std::string() : error;
}
