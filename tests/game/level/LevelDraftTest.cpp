// A level being made: points placed, inserted, deleted and dragged, the shooter and the hole moved,
// each a step undone and redone (a drag one step however far it goes); what the draft lacks to be
// played is what the level reader would refuse.
#include "Classes/level/LevelDraft.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vec2;

namespace {

LevelFile emptyLevel()
{
    LevelFile level = builtInLevelFile(1);
    level.mainPath.clear();
    level.secondPath.clear();
    return level;
}

TEST(LevelDraft, FivePointsADragUndoAndRedo)
{
    LevelDraft draft(emptyLevel());
    const std::vector<Vec2> placed = {{100, 100}, {300, 120}, {500, 200}, {700, 260}, {900, 300}};
    for (Vec2 p : placed) EXPECT_TRUE(draft.placePoint(p));
    EXPECT_EQ(draft.points(), placed);

    ASSERT_TRUE(draft.beginDrag(draft.pointNear(Vec2(505, 190), 20)));
    for (float y = 210; y <= 400; y += 10) draft.dragTo(Vec2(500, y));
    draft.endDrag();
    EXPECT_EQ(draft.points()[2], Vec2(500, 400));

    ASSERT_TRUE(draft.undo());  // the whole drag at once
    EXPECT_EQ(draft.points(), placed);
    ASSERT_TRUE(draft.redo());
    EXPECT_EQ(draft.points()[2], Vec2(500, 400));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(draft.undo()) << i;  // the drag and the five points
    EXPECT_TRUE(draft.points().empty());
    EXPECT_FALSE(draft.undo());
    EXPECT_TRUE(draft.redo());
    EXPECT_EQ(draft.points(), std::vector<Vec2>{placed[0]});
    EXPECT_TRUE(draft.placePoint(Vec2(50, 50)));  // a new step drops what could be redone
    EXPECT_FALSE(draft.canRedo());
}

TEST(LevelDraft, InsertDeleteMovesAndTheirBounds)
{
    LevelDraft draft(emptyLevel());
    draft.placePoint(Vec2(100, 100));
    draft.placePoint(Vec2(300, 100));
    EXPECT_TRUE(draft.insertPoint(1, Vec2(200, 150)));
    EXPECT_EQ(draft.points(), (std::vector<Vec2>{{100, 100}, {200, 150}, {300, 100}}));
    EXPECT_FALSE(draft.insertPoint(4, Vec2(0, 0)));
    EXPECT_FALSE(draft.deletePoint(3));
    EXPECT_TRUE(draft.deletePoint(0));
    EXPECT_EQ(draft.points(), (std::vector<Vec2>{{200, 150}, {300, 100}}));
    EXPECT_TRUE(draft.placePoint(Vec2(5000, -5000)));  // kept to where paths may run
    EXPECT_EQ(draft.points().back(), Vec2(kLevelFileBounds.maxX, kLevelFileBounds.minY));

    EXPECT_TRUE(draft.moveShooter(Vec2(2000, 300)));  // kept on the screen
    EXPECT_EQ(draft.level().shooter, Vec2(1280, 300));
    EXPECT_FALSE(draft.moveShooter(Vec2(1280, 300))) << "no change, no step";
    EXPECT_TRUE(draft.moveHole(Vec2(640, 500)));
    EXPECT_TRUE(draft.undo());
    EXPECT_EQ(draft.level().hole, builtInLevelFile(1).hole);

    ASSERT_TRUE(draft.beginDrag(0));
    draft.dragTo(draft.points()[0]);
    draft.endDrag();
    EXPECT_TRUE(draft.undo());
    EXPECT_EQ(draft.level().shooter, Vec2(902, 353)) << "a drag that never moved is no step";
    EXPECT_EQ(draft.pointNear(Vec2(0, 0), 30), -1);

    LevelDraft full(builtInLevelFile(39));  // 84 points, as many as a path may have
    EXPECT_FALSE(full.placePoint(Vec2(1, 1)));
}

// The shooter and the hole dragged like a point: kept on the screen, the whole drag one step (none
// when it never moved), nothing else undone or redone while one is held.
TEST(LevelDraft, TheShooterAndTheHoleAreDraggedAsOneStep)
{
    const struct {
        LevelDraft::Mark mark;
        Vec2 LevelFile::*field;
    } cases[] = {{LevelDraft::Mark::Shooter, &LevelFile::shooter}, {LevelDraft::Mark::Hole, &LevelFile::hole}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark == LevelDraft::Mark::Shooter ? "shooter" : "hole");
        LevelDraft draft(emptyLevel());
        draft.placePoint(Vec2(100, 100));
        const Vec2 start = draft.level().*c.field;
        EXPECT_FALSE(draft.beginDrag(LevelDraft::Mark::None));
        ASSERT_TRUE(draft.beginDrag(c.mark));
        EXPECT_EQ(draft.heldMark(), c.mark);
        EXPECT_EQ(draft.heldPoint(), -1);
        draft.dragTo(Vec2(600, 400));
        draft.dragTo(Vec2(-50, 900));  // kept on the screen
        EXPECT_EQ(draft.level().*c.field, Vec2(0, 720));
        EXPECT_FALSE(draft.undo()) << "nothing undone while it is held";
        EXPECT_FALSE(draft.changeNumber(LevelDraft::Number::RollIn, 1));
        draft.endDrag();
        EXPECT_EQ(draft.heldMark(), LevelDraft::Mark::None);
        EXPECT_EQ(draft.points(), std::vector<Vec2>{Vec2(100, 100)}) << "the points stay";
        ASSERT_TRUE(draft.undo());
        EXPECT_EQ(draft.level().*c.field, start) << "the whole drag at once";
        EXPECT_EQ(draft.points().size(), 1u);

        ASSERT_TRUE(draft.beginDrag(c.mark));
        draft.dragTo(start);
        draft.endDrag();
        ASSERT_TRUE(draft.undo());
        EXPECT_TRUE(draft.points().empty()) << "a drag that never moved is no step";
    }
}

TEST(LevelDraft, PlayableOnlyOnceTheReaderWouldTakeIt)
{
    LevelDraft draft(emptyLevel());
    EXPECT_NE(draft.problem().find("path: 0 points, fewer than 24"), std::string::npos) << draft.problem();
    const std::vector<Vec2> path = builtInLevelFile(71).mainPath;  // 24 points, the fewest a path may have
    for (Vec2 p : path) draft.placePoint(p);
    EXPECT_TRUE(draft.playable()) << draft.problem();
    draft.deletePoint(0);
    EXPECT_NE(draft.problem().find("23 points, fewer than 24"), std::string::npos) << draft.problem();
    draft.undo();
    EXPECT_TRUE(draft.playable());
    EXPECT_EQ(draft.points(), path);
}

TEST(LevelDraft, OnlyTheLastStepsAreKept)
{
    LevelDraft draft(emptyLevel());
    for (std::size_t i = 0; i < LevelDraft::kUndoSteps + 20; ++i) draft.moveShooter(Vec2(float(i + 1), 10));
    std::size_t undone = 0;
    while (draft.undo()) ++undone;
    EXPECT_EQ(undone, LevelDraft::kUndoSteps);
    EXPECT_EQ(draft.level().shooter, Vec2(20, 10));
}

} // namespace
