// Level files: every built-in level written out reads back as its row and plays as the built-in one
// (the golden plays come to their recorded end from the files, every level runs to the same state);
// damaged, cut-off, huge, other-format and out-of-range files are refused naming the line and field.
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/replay/GoldenPlays.h"
#include "Classes/replay/HeadlessReplay.h"
#include "Classes/track/LevelFile.h"
#include "support/GoldenPlaysCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Stricter than ==: it tells 0 from -0 and finds a NaN equal to itself. A value has to survive
// being written as text and read again without losing its last bit.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A null list is fine with a count of 0, as for a level without a second path: the loop then does
// not touch the pointer.
void expectSamePoints(const std::vector<Vec2>& read, const Vec2* points, int count)
{
    // Leaves this helper on a mismatch, which protects the indexing below, but the calling test
    // goes on.
    ASSERT_EQ(int(read.size()), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(sameBits(read[i].x, points[i].x) && sameBits(read[i].y, points[i].y))
            << "point " << i << ": " << read[i].x << "," << read[i].y << " for " << points[i].x << "," << points[i].y;
    }
}

// Sends a built-in level through text and back, so that the tests using it work on what the reader
// produced and not on the level that was written.
LevelFile readBack(int level)
{
    LevelFile read;
    std::string error;
    // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a value.
    // After a failure the caller still gets the level, in whatever state the reader left it.
    EXPECT_TRUE(readLevelFile(writeLevelFile(builtInLevelFile(level)), read, error)) << "level " << level << ": " << error;
    return read;
}

TEST(LevelFileRoundTrip, EveryBuiltInLevelReadsBackAsItsRowAndWritesTheSameText)
{
    for (int level = 1; level <= kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelRow& row = levelRow(level);
        const std::string text = writeLevelFile(builtInLevelFile(level));
        // The reader refuses text above this size, so a built-in level that outgrew it could be
        // written but not read back.
        EXPECT_LE(text.size(), kMaxLevelFileBytes);
        const LevelFile read = readBack(level);
        expectSamePoints(read.mainPath, row.controlPoints, row.controlPointCount);
        expectSamePoints(read.secondPath, row.secondControlPoints, row.secondControlPointCount);
        EXPECT_EQ(read.theme, themeOfLevel(level));
        EXPECT_EQ(read.totalBalls, row.totalBalls);
        EXPECT_EQ(read.rollIn, row.ballRollingNum);
        EXPECT_EQ(read.longestRun, maxSameColorNumForLevel(level));
        // The flag is expected for levels 1 to 3 and for no other.
        EXPECT_EQ(read.mostlyLongRuns, level <= 3);
        EXPECT_TRUE(sameBits(read.shooter.x, row.shooterPosition.x) && sameBits(read.shooter.y, row.shooterPosition.y));
        // Beyond level 40 the row holds zeros for the cave, so there is nothing in the row to
        // compare the hole with.
        if (levelHasCavePlacement(level)) {
            EXPECT_TRUE(sameBits(read.hole.x, row.cavePosition.x) && sameBits(read.hole.y, row.cavePosition.y));
            EXPECT_TRUE(sameBits(read.holeRotation, row.caveRotation));
        }
        // Writing the level that was read must give the same text again. This also covers what is
        // not compared above, such as name, author and crossings.
        EXPECT_EQ(writeLevelFile(read), text);
    }
}

TEST(LevelFileRoundTrip, NameAuthorAndCrossingsComeBack)
{
    LevelFile level = builtInLevelFile(12);
    // Holds &, quotes and <, which have a meaning of their own in XML and would break the file if
    // they were written as they stand.
    level.name = "Tom & \"Jerry\" <3";
    // An empty author is accepted, unlike an empty name, which the reader refuses.
    level.author = "";
    level.crossings = {{100, 140}, {900, 930}};
    // Has no exact binary form, so it comes back with the same bits only if enough digits are
    // written.
    level.holeRotation = 12.345f;
    LevelFile read;
    std::string error;
    ASSERT_TRUE(readLevelFile(writeLevelFile(level), read, error)) << error;
    EXPECT_EQ(read.name, level.name);
    EXPECT_EQ(read.author, "");
    EXPECT_EQ(read.crossings, level.crossings);
    EXPECT_TRUE(sameBits(read.holeRotation, 12.345f));
}

TEST(LevelFileKey, FollowsWhatTheLevelIsNotItsName)
{
    const LevelFile level = builtInLevelFile(12);
    const std::string key = levelFileKey(level);
    EXPECT_EQ(key.size(), 16u);
    LevelFile renamed = level;
    // Name and author are left out of the key, so renaming a level does not turn it into another
    // one.
    renamed.name = "Another name";
    renamed.author = "Someone";
    EXPECT_EQ(levelFileKey(renamed), key);
    LevelFile moved = level, fewer = level;
    // The smallest kind of change is tried: one point moved by one unit, and below it one ball
    // fewer. Either must give a different key.
    moved.mainPath[5].x += 1;
    fewer.totalBalls -= 1;
    EXPECT_NE(levelFileKey(moved), key);
    EXPECT_NE(levelFileKey(fewer), key);
    EXPECT_NE(levelFileKey(builtInLevelFile(13)), key);
}

// A level read from a file plays in its own slot exactly as the level it was written from: the
// golden plays, recorded on the built-in levels, come to their recorded end on the files.
TEST(LevelFilePlay, GoldenPlaysComeToTheirRecordedEndOnTheirLevelsWrittenOut)
{
    GoldenPlayStage stage;
    ASSERT_TRUE(stage.ready());
    // A list that can't be opened leaves the text empty; the checks on reading it and on finding
    // at least one play then stop the test, so it can't pass with nothing played.
    std::ifstream in(goldenPlaysDir() + "/plays.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<GoldenPlay> plays;
    std::string error;
    ASSERT_TRUE(readGoldenPlays(text.str(), plays, error)) << error;
    ASSERT_FALSE(plays.empty());
    for (const GoldenPlay& play : plays) {
        SCOPED_TRACE(play.name);
        Replay replay;
        ASSERT_TRUE(Replay::load(goldenPlaysDir() + "/" + play.name + ".replay", replay, error)) << error;
        // The file level has to be in its slot before the replay starts, since the replay names
        // that slot and not the level it was recorded on.
        playLevelFileAsFileLevel(readBack(play.level));
        // Without this the replay would run on the built-in level it was recorded on, and the file
        // would not be tested at all.
        replay.level = kFileLevel;
        // The ends are compared as text, so a failure prints both states in readable form.
        EXPECT_EQ(playReplayHeadless(replay, play.limit).toText(), play.end.toText());
    }
}

// Every level, not only those with a golden play: the chain rolling in with no shot fired comes to
// the same state on the level and on its file (paths, counts and colour runs all take part).
TEST(LevelFilePlay, EveryLevelRollsInToTheSameStateFromItsFile)
{
    GoldenPlayStage stage;
    ASSERT_TRUE(stage.ready());
    constexpr unsigned kFrames = 900;
    for (int level = 1; level <= kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Replay replay;
        replay.level = level;
        // The seed differs from level to level (level 7 gets 1007) but is the same for both runs
        // of one level; otherwise the two states could not be compared.
        replay.seed = 1000u + unsigned(level);
        const ReplayEnd builtIn = playReplayHeadless(replay, kFrames);
        playLevelFileAsFileLevel(readBack(level));
        // The same replay object is used again with just the level changed, so seed and input are
        // equal and a difference in the end state comes from the file.
        replay.level = kFileLevel;
        EXPECT_EQ(playReplayHeadless(replay, kFrames).toText(), builtIn.toText());
    }
}

TEST(LevelFilePlay, AWonFileLevelUnlocksNothing)
{
    GoldenPlayStage stage;
    playLevelFileAsFileLevel(readBack(5));
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Taken before the win, so the test does not depend on how far the profile had been unlocked.
    const int unlocked = profile->unlockedLevel;
    profile->currentLevel = kFileLevel;
    LevelManager::sharedLevelManager()->levelFinished();
    // Winning leaves the player on the file level: there is no next level to move on to, and the
    // unlocked count below stays as it was.
    EXPECT_EQ(profile->currentLevel, kFileLevel);
    EXPECT_EQ(profile->unlockedLevel, unlocked);
}

// ---- Refused files ---------------------------------------------------------------------------

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    // Fails if the text to change is not there. A change in the writer's format would otherwise
    // leave a case testing the undamaged file.
    EXPECT_NE(at, std::string::npos) << from;
    // Changes the first occurrence and no other. The test for npos is needed because replace would
    // throw on such a position.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// One damaged file with the refusal it must meet. Each case is a good file with one thing changed,
// or a text that is no level at all.
struct BadCase {
    const char* what;
    // A std::string and not a C string, because one of the cases contains zero bytes.
    std::string text;
    const char* message;  // a part of the refusal
};

TEST(LevelFileRefused, EveryBadFileNamesItsLineAndField)
{
    // Level 1: line 2 <level>, 3 name, 4 author, 5 theme, 6 balls, 7 shooter, 8 hole, 9 <path>, 10 its first point.
    const std::string good = writeLevelFile(builtInLevelFile(1));
    // Has to match the writer's output to the letter, spaces and line end included, or the
    // replacement below does not find it.
    const std::string lastPoint = "    <point x=\"620\" y=\"516\" />\n";
    std::string manyPoints;
    // Putting 90 copies in place of one point takes level 1 from 46 points to 135, well over the
    // 84 allowed.
    for (int i = 0; i < 90; ++i) manyPoints += lastPoint;
    const std::string twoPaths = writeLevelFile(builtInLevelFile(53));
    // The search from the end finds the second of the two paths.
    const std::size_t second = twoPaths.rfind("  <path>");
    // The added 8 takes in the seven characters of the closing tag and the line break after it, so
    // the copy can be inserted as a whole block.
    const std::string secondPath = twoPaths.substr(second, twoPaths.find("</path>", second) + 8 - second);
    std::string huge = good;
    // The padding is an XML comment placed before the level, so the document remains well formed
    // and its size is the one reason to refuse it.
    huge.insert(huge.find("<level"), "<!--" + std::string(kMaxLevelFileBytes, 'x') + "-->\n");
    const BadCase cases[] = {
        {"other format", replaced(good, "format=\"1\"", "format=\"2\""), "line 2: level format: format 2 is not this game's (1)"},
        {"no format", replaced(good, " format=\"1\"", ""), "line 2: level format: missing"},
        {"theme out of range", replaced(good, "<theme>1<", "<theme>7<"), "line 5: theme: 7 is outside 1..4"},
        {"theme not a number", replaced(good, "<theme>1<", "<theme>one<"), "line 5: theme: \"one\" is not a number"},
        {"too many balls", replaced(good, "total=\"90\"", "total=\"9000\""), "line 6: balls total: 9000 is outside 80..310"},
        {"roll-in not a number", replaced(good, "rollIn=\"20\"", "rollIn=\"x\""), "line 6: balls rollIn: \"x\" is not a number"},
        {"run not whole", replaced(good, "longestRun=\"5\"", "longestRun=\"4.5\""), "line 6: balls longestRun: 4.5 is not a whole number"},
        {"run too long", replaced(good, "longestRun=\"5\"", "longestRun=\"6\""), "line 6: balls longestRun: 6 is outside 3..5"},
        {"flag not a flag", replaced(good, "mostlyLongRuns=\"1\"", "mostlyLongRuns=\"yes\""), "line 6: balls mostlyLongRuns"},
        {"misspelt field", replaced(good, "rollIn=", "rollin="), "line 6: balls rollin: not a field of <balls>"},
        {"shooter off the screen", replaced(good, "<shooter x=\"902\"", "<shooter x=\"1300\""), "line 7: shooter: not on the screen"},
        {"shooter far out", replaced(good, "<shooter x=\"902\"", "<shooter x=\"1e9\""), "line 7: shooter x: 1e9 is outside"},
        {"point not finite", replaced(good, "x=\"360\" y=\"766\"", "x=\"nan\" y=\"766\""), "line 10: point x: \"nan\" is not a number"},
        {"point infinite", replaced(good, "x=\"360\" y=\"766\"", "x=\"inf\" y=\"766\""), "line 10: point x: \"inf\" is not a number"},
        {"point missing y", replaced(good, "x=\"360\" y=\"766\"", "x=\"360\""), "line 10: point y: missing"},
        {"hole turned too far", replaced(good, "rotation=\"329\"", "rotation=\"-1\""), "line 8: hole rotation: -1 is outside 0..720"},
        {"no name", replaced(good, "<name>Level 1</name>", "<name></name>"), "line 3: name: empty"},
        {"long name", replaced(good, "Level 1<", std::string(41, 'n') + "<"), "line 3: name: longer than 40 bytes"},
        {"no author", replaced(good, "  <author>built-in</author>\n", ""), "line 2: author: missing"},
        {"shooter twice", replaced(good, "  <shooter", "  <shooter x=\"1\" y=\"1\" />\n  <shooter"), "line 8: shooter: given twice"},
        {"unknown field", replaced(good, "  <theme>", "  <speed>3</speed>\n  <theme>"), "line 5: speed: not a field of a level"},
        {"text loose in the level", replaced(good, "  <theme>", "  stray<theme>"), "level: holds text outside its fields"},
        {"too few points", good.substr(0, good.find("<point")) + "</path>\n</level>\n", "line 9: path: 0 points, fewer than 24"},
        {"too many points", replaced(good, lastPoint, manyPoints), "path: more than 84 points"},
        {"a third path", replaced(twoPaths, "</level>", secondPath + "</level>"), "path: a third path; a level has one or two"},
        {"crossing backwards", replaced(good, "</level>", "<crossing first=\"20\" last=\"10\" />\n</level>"), "crossing last: 10 is outside 20..4095"},
        {"no path", good.substr(0, good.find("  <path>")) + "</level>\n", "line 2: path: missing"},
        {"cut off", good.substr(0, good.size() / 2), "not a level file"},
        {"cut off in the declaration", good.substr(0, 10), "line 1: not a level file"},
        {"empty", "", "line 1: not a level file"},
        {"not XML", std::string("\x89PNG\r\n\x1a\n\0\0\0", 12), "line 3: not a level file"},
        {"another document", "<plist><dict/></plist>", "line 1: level: the document is <plist>, not <level>"},
        {"huge", huge, "over the 65536 a level may have"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFile read;
        // A mark to recognise later: if the reader filled in the level before it had judged the
        // whole file, this name would be gone.
        read.name = "untouched";
        std::string error;
        EXPECT_FALSE(readLevelFile(c.text, read, error));
        // Looks for a part of the message, so the wording around it may change, but the line,
        // field and reason given in the case must stay.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(read.name, "untouched");  // a refused file changes nothing
    }
}

// A draft is read with a path still short of points (to go on editing it); everything else about
// it is judged as for play.
TEST(LevelFileRefused, ADraftMayBeShortOfPointsButNothingElse)
{
    LevelFile draft = builtInLevelFile(1);
    // The writer does not judge the level: it writes the three points as they are, and the refusal
    // comes from the reader.
    draft.mainPath.resize(3);
    const std::string text = writeLevelFile(draft);
    LevelFile read;
    std::string error;
    // Without a use given, the file is judged as for play, where 24 points are the least.
    EXPECT_FALSE(readLevelFile(text, read, error));
    EXPECT_NE(error.find("path: 3 points, fewer than 24"), std::string::npos) << error;
    ASSERT_TRUE(readLevelFile(text, read, error, LevelFileUse::Draft)) << error;
    EXPECT_EQ(read.mainPath, draft.mainPath);
    // A draft still needs one point, and its theme and format are held to the same rules as those
    // of a level for play.
    const BadCase cases[] = {
        {"no point at all", text.substr(0, text.find("<point")) + "</path>\n</level>\n", "path: 0 points, fewer than 1"},
        {"theme out of range", replaced(text, "<theme>1<", "<theme>7<"), "line 5: theme: 7 is outside 1..4"},
        {"other format", replaced(text, "format=\"1\"", "format=\"2\""), "level format: format 2 is not this game's"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(readLevelFile(c.text, read, error, LevelFileUse::Draft));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(LevelFileRefused, CommentsAndSpacingAreKept)
{
    std::string text = writeLevelFile(builtInLevelFile(2));
    // Puts a comment and a blank line between two fields. Both must be accepted, in contrast to
    // loose text in the same place, which is refused above.
    text = replaced(text, "  <theme>", "  <!-- made by hand -->\n\n  <theme>");
    LevelFile read;
    std::string error;
    EXPECT_TRUE(readLevelFile(text, read, error)) << error;
}

// ---- On disk -------------------------------------------------------------------------------------

class LevelFileDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() / ("marble_level_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // Removes the folder with whatever a test left in it, so the tests need not clean up after
    // themselves.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string in(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(LevelFileDisk, SavedLevelLoadsBackAndLeavesNothingElse)
{
    std::string error;
    ASSERT_TRUE(saveLevelFile(in("a.level"), builtInLevelFile(53), error)) << error;
    ASSERT_TRUE(saveLevelFile(in("a.level"), builtInLevelFile(54), error)) << error;  // over an older one
    LevelFile read;
    ASSERT_TRUE(loadLevelFile(in("a.level"), read, error)) << error;
    // The file must hold the second level saved, 54, with nothing of 53 left. Comparing the
    // written text covers the fields in one step.
    EXPECT_EQ(writeLevelFile(read), writeLevelFile(builtInLevelFile(54)));
    // Counts the entries in the folder. Anything besides the level, such as a temporary file from
    // saving, would make it more than one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(LevelFileDisk, UnreadableFilesAreRefusedNamingThePath)
{
    // One byte over the limit, the smallest size that has to be refused. The stream is a
    // temporary, so it is closed and its content written by the end of the statement.
    std::ofstream(in("huge.level")) << std::string(kMaxLevelFileBytes + 1, ' ');
    std::ofstream(in("bad.level")) << "<level format=\"1\">";
    // A folder can carry the name of a level file; it has to be reported as a folder and not as a
    // missing or damaged file.
    std::filesystem::create_directories(dir / "folder.level");
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"missing.level", "missing.level\" not found"},
        {"folder.level", "folder.level\" is a folder"},
        {"huge.level", "huge.level\" is larger than 64 KiB"},
        {"bad.level", "bad.level: line 1: not a level file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFile read;
        std::string error;
        EXPECT_FALSE(loadLevelFile(in(c.name), read, error));
        // The path is part of the expected text. For a file that opens but does not parse, the
        // reader's own message with its line number follows the path.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    // Saving has to notice the folder too and return an error, as there is no file at that path to
    // replace.
    EXPECT_FALSE(saveLevelFile(in("folder.level"), builtInLevelFile(1), error));
    EXPECT_NE(error.find("folder.level\" is a folder"), std::string::npos) << error;
}

} // namespace
