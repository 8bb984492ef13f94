#pragma once
// A level being made: the level file it will be, changed one step at a time (a point placed,
// inserted, deleted or dragged; the shooter or the hole moved; a bridge placed or taken away; the
// theme or a ball number changed),
// every step undone and redone. A drag
// is one step however far it goes. The draft can be kept whatever state it is in; it can be played
// only once the level reader would take it (problems() says why not).
#include "Classes/track/LevelFile.h"

#include <string>
#include <vector>

class LevelDraft {
public:
    static constexpr std::size_t kUndoSteps = 100;  // the oldest step is forgotten past this

    explicit LevelDraft(LevelFile start);
    const LevelFile& level() const { return level_; }
    // The points are edited on one path at a time: 0 the main path (the chain's), 1 the second
    // path, which is there once it has a point.
    int selectedPath() const { return path_; }
    bool selectPath(int path);
    const std::vector<engine::Vec2>& points() const { return path_ == 0 ? level_.mainPath : level_.secondPath; }

    // Each of these is one step; false (and no step) when it changes nothing or has no room.
    bool placePoint(engine::Vec2 at);               // a new last point of the selected path
    bool insertPoint(int before, engine::Vec2 at);  // a point before point `before` (0..count)
    bool deletePoint(int index);
    bool moveShooter(engine::Vec2 to);
    bool moveHole(engine::Vec2 to);
    // A bridge: `crossing` added (false when it is there already or there is no room), or the
    // bridge `index` taken away.
    bool addCrossing(LevelFileCrossing crossing);
    bool removeCrossing(int index);
    // The bridges moved along with the path they lie on, as part of the change that moved it (no
    // step of their own).
    void followPath(std::vector<LevelFileCrossing> crossings) { level_.crossings = std::move(crossings); }
    // The theme and the ball numbers, each changed by whole steps within kLevelFileBounds (false, and
    // no step, at the bound). A count the built-in levels gave off the step keeps its remainder.
    enum class Number { Theme, TotalBalls, RollIn, LongestRun, MostlyLongRuns };
    static int stepOf(Number which) { return which == Number::TotalBalls ? 10 : 1; }
    int number(Number which) const;
    bool changeNumber(Number which, int steps);
    // A drag of point `index`, or of the shooter or the hole: moves follow, the end makes it one
    // step (none if it never moved).
    enum class Mark { None, Shooter, Hole };
    bool beginDrag(int index);
    bool beginDrag(Mark mark);
    void dragTo(engine::Vec2 to);
    void endDrag();
    bool dragging() const { return drag_ >= 0 || dragMark_ != Mark::None; }
    int heldPoint() const { return drag_; }  // the point being dragged, or -1
    Mark heldMark() const { return dragMark_; }

    bool undo();
    bool redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    // The point within `reach` of `at` nearest to it, or -1.
    int pointNear(engine::Vec2 at, float reach) const;
    // Why the level cannot be played yet (the reader's refusal); empty when it can.
    std::string problem() const;
    bool playable() const { return problem().empty(); }

private:
    void step();  // the state before a change goes on the undo stack; the redo stack is dropped
    static engine::Vec2 onBoard(engine::Vec2 p);
    static engine::Vec2 onScreen(engine::Vec2 p);

    std::vector<engine::Vec2>& path();

    LevelFile level_;
    int path_ = 0;
    std::vector<LevelFile> undo_, redo_;
    int drag_ = -1;
    Mark dragMark_ = Mark::None;
    LevelFile beforeDrag_;
    bool dragMoved_ = false;
};
