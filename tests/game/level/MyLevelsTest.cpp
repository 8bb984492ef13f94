// The player's level folder: levels added under names made from theirs, listed by file name with
// their best score, renamed, copied and deleted; a damaged file listed as such among the others, a
// draft short of points as a draft;
// names that would reach outside the folder refused; all of it still there after a restart.
#include "Classes/level/LevelRating.h"
#include "Classes/level/MyLevels.h"
#include "Classes/profile/KivUserDefaultManager.h"

#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class MyLevelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("my-levels-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        restart();
    }
    void TearDown() override
    {
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        fs::remove_all(dir);
    }
    // A new run: the profile and its store loaded again from the same file.
    void restart()
    {
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setFilePath((dir / "UserDefault.xml").string());
    }
    static LevelFile named(int builtIn, const std::string& name)
    {
        LevelFile level = builtInLevelFile(builtIn);
        level.name = name;
        return level;
    }
    std::string add(const MyLevels& levels, const LevelFile& level)
    {
        std::string file, error;
        EXPECT_TRUE(levels.add(level, file, error)) << error;
        return file;
    }
    static std::vector<std::string> files(const std::vector<MyLevel>& list)
    {
        std::vector<std::string> out;
        for (const MyLevel& l : list) out.push_back(l.file + (l.damaged ? " damaged" : (l.draft ? " draft " : " ") + l.level.name));
        return out;
    }
    fs::path dir;
};

TEST_F(MyLevelsTest, TheFolderIsBesideTheSettingsFile)
{
    EXPECT_EQ(fs::path(MyLevels::defaultFolder()), dir / "levels");
    EXPECT_TRUE(MyLevels((dir / "none").string()).list().empty());
}

TEST_F(MyLevelsTest, AddedLevelsAreNamedSafelyAndListedByFileName)
{
    const MyLevels levels((dir / "levels").string());
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"Sunrise over the Dunes!", "sunrise-over-the-dunes.level"},
        {"Sunrise  over the dunes", "sunrise-over-the-dunes-2.level"},
        {"../../etc/passwd", "etc-passwd.level"},
        {"***", "level.level"},
        {"Été", "t.level"},
    };
    for (const auto& c : cases) EXPECT_EQ(add(levels, named(3, c.name)), c.file) << c.name;
    EXPECT_EQ(files(levels.list()),
              (std::vector<std::string>{"etc-passwd.level ../../etc/passwd", "level.level ***",
                                        "sunrise-over-the-dunes-2.level Sunrise  over the dunes",
                                        "sunrise-over-the-dunes.level Sunrise over the Dunes!", "t.level Été"}));
    for (const auto& entry : fs::directory_iterator(dir / "levels")) EXPECT_EQ(entry.path().parent_path(), dir / "levels");
}

TEST_F(MyLevelsTest, RenameCopyAndDeleteKeepTheBestScoreAndSurviveARestart)
{
    const MyLevels levels((dir / "levels").string());
    const std::string first = add(levels, named(5, "First"));
    add(levels, named(6, "Second"));
    sharedKivUserDefaultManager()->saveLevelFileBest(levelFileKey(builtInLevelFile(5)), 3210);

    std::string renamed, copied, error;
    ASSERT_TRUE(levels.rename(first, "Der Erste\n", renamed, error)) << error;
    EXPECT_EQ(renamed, "der-erste.level");
    ASSERT_TRUE(levels.copy(renamed, copied, error)) << error;
    EXPECT_EQ(copied, "der-erste-copy.level");
    ASSERT_TRUE(levels.rename("second.level", "Second", renamed, error)) << error;  // the same name again
    EXPECT_EQ(renamed, "second.level");

    restart();
    const std::vector<MyLevel> list = levels.list();
    EXPECT_EQ(files(list), (std::vector<std::string>{"der-erste-copy.level Der Erste copy", "der-erste.level Der Erste",
                                                    "second.level Second"}));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].bestScore, 3210) << "a copy is the same level";
    EXPECT_EQ(list[1].bestScore, 3210) << "renamed, it is still the same level";
    EXPECT_EQ(list[2].bestScore, 0);

    ASSERT_TRUE(levels.remove("der-erste-copy.level", error)) << error;
    EXPECT_FALSE(levels.remove("der-erste-copy.level", error));
    EXPECT_NE(error.find("cannot be deleted"), std::string::npos) << error;
    EXPECT_EQ(files(levels.list()), (std::vector<std::string>{"der-erste.level Der Erste", "second.level Second"}));
}

TEST_F(MyLevelsTest, ADamagedFileIsListedAsDamagedAmongTheOthers)
{
    const MyLevels levels((dir / "levels").string());
    add(levels, named(2, "Alpha"));
    add(levels, named(4, "Omega"));
    std::ofstream(dir / "levels" / "broken.level") << "<level format=\"1\"><name>cut";
    std::ofstream(dir / "levels" / "notes.txt") << "not a level";
    const std::vector<MyLevel> list = levels.list();
    EXPECT_EQ(files(list), (std::vector<std::string>{"alpha.level Alpha", "broken.level damaged", "omega.level Omega"}));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(list[1].problem.find("line 1: not a level file"), std::string::npos) << list[1].problem;
    std::string file, error;
    EXPECT_FALSE(levels.copy("broken.level", file, error));
    EXPECT_FALSE(levels.rename("broken.level", "Fixed", file, error));
    EXPECT_TRUE(fs::exists(dir / "levels" / "broken.level")) << "a damaged file is left as it is";
}

// A path short of the points a level needs is a draft the editor can go on with: listed by its
// name, not playable, renamed and copied as a draft; the same file with a value out of its range as
// well is damaged, as is a draft with no path at all.
TEST_F(MyLevelsTest, ADraftShortOfPointsIsListedAsADraftNotAsDamaged)
{
    const MyLevels levels((dir / "levels").string());
    LevelFile draft = named(3, "Sketch");
    draft.mainPath.resize(5);
    std::string file, error;
    ASSERT_TRUE(levels.add(draft, file, error)) << error;
    LevelFile tooMany = draft;
    tooMany.name = "Overfull";
    tooMany.totalBalls = kLevelFileBounds.maxTotalBalls + 1;
    ASSERT_TRUE(levels.add(tooMany, file, error)) << error;
    LevelFile empty = draft;
    empty.name = "Blank";
    empty.mainPath.clear();
    ASSERT_TRUE(levels.add(empty, file, error)) << error;
    add(levels, named(2, "Whole"));

    std::vector<MyLevel> list = levels.list();
    EXPECT_EQ(files(list), (std::vector<std::string>{"blank.level damaged", "overfull.level damaged", "sketch.level draft Sketch",
                                                     "whole.level Whole"}));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[2].playable());
    EXPECT_TRUE(list[3].playable());
    EXPECT_EQ(list[2].level.mainPath, draft.mainPath);
    EXPECT_NE(list[2].problem.find("point"), std::string::npos) << "says what it lacks: " << list[2].problem;
    EXPECT_NE(list[1].problem.find("total"), std::string::npos) << "names the field out of range: " << list[1].problem;

    ASSERT_TRUE(levels.rename("sketch.level", "Sketch two", file, error)) << error;
    ASSERT_TRUE(levels.copy(file, file, error)) << error;
    list = levels.list();
    EXPECT_EQ(files(list), (std::vector<std::string>{"blank.level damaged", "overfull.level damaged", "sketch-two-copy.level draft Sketch two copy",
                                                     "sketch-two.level draft Sketch two", "whole.level Whole"}));
}

TEST_F(MyLevelsTest, NamesOutsideTheFolderAreRefused)
{
    const MyLevels levels((dir / "levels").string());
    add(levels, named(2, "Alpha"));
    std::ofstream(dir / "outside.level") << "keep";
    for (const char* bad : {"../outside.level", "/tmp/outside.level", "..\\outside.level", ".level", "alpha", ""}) {
        SCOPED_TRACE(bad);
        std::string out, error;
        EXPECT_FALSE(levels.remove(bad, error));
        EXPECT_NE(error.find("is not a level file's name"), std::string::npos) << error;
        EXPECT_FALSE(levels.rename(bad, "x", out, error));
        EXPECT_FALSE(levels.copy(bad, out, error));
    }
    EXPECT_TRUE(fs::exists(dir / "outside.level"));
    std::string out, error;
    EXPECT_FALSE(levels.rename("alpha.level", "\n\t", out, error));
    EXPECT_EQ(error, "a level needs a name");
}

// A name the player types keeps only what the font can show, and no more than fits a tile.
TEST_F(MyLevelsTest, TypedNamesKeepTheFontsCharactersUpToTheLimit)
{
    const struct {
        std::string typed, kept;
    } cases[] = {
        {"Sunrise 2", "Sunrise 2"},
        {"Tab\there\n", "Tabhere"},
        {"Caf\xc3\xa9 ~{ok}", "Caf ~{ok}"},
        {std::string(40, 'x'), std::string(MyLevels::kMaxName, 'x')},
        {"\x7f\x01", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MyLevels::cleanName(c.typed), c.kept) << c.typed;

    const MyLevels levels((dir / "levels").string());
    const std::string file = add(levels, named(3, "Old"));
    std::string renamed, error;
    ASSERT_TRUE(levels.rename(file, std::string(30, 'y') + "\xc3\xa9", renamed, error)) << error;
    EXPECT_EQ(levels.list().at(0).level.name, std::string(MyLevels::kMaxName, 'y'));
    EXPECT_FALSE(levels.rename(renamed, "   ", renamed, error)) << "blanks are no name";
    EXPECT_EQ(error, "a level needs a name");
}

// The rating is kept by the level's content: the list shows it for the level, its copy and its
// renamed file after a restart, as the casual win rate in percent, its place on the curve and
// whether the expert won; a damaged entry in the settings reads as not rated.
TEST_F(MyLevelsTest, ARatingIsKeptByTheLevelsContentAndShownFromIt)
{
    const MyLevels levels((dir / "levels").string());
    const std::string file = add(levels, named(7, "Rated"));
    add(levels, named(8, "Unrated"));
    EXPECT_FALSE(MyLevels::ratingOf(builtInLevelFile(7)).rated);
    LevelRatingResult result;
    result.casualPlays = 32;
    result.casualWins = 20;
    result.expertPlays = 8;
    result.expertWins = 0;
    keepRating(levelFileKey(builtInLevelFile(7)), result);
    std::string copied, renamed, error;
    ASSERT_TRUE(levels.copy(file, copied, error)) << error;
    ASSERT_TRUE(levels.rename(file, "Renamed", renamed, error)) << error;

    restart();
    const std::vector<MyLevel> list = levels.list();
    ASSERT_EQ(files(list), (std::vector<std::string>{"rated-copy.level Rated copy", "renamed.level Renamed", "unrated.level Unrated"}));
    RatingSummary shown;
    shown.rated = true;
    shown.casualWinPercent = 63;  // 20 of 32
    shown.asHardAs = curvePlace(20.0 / 32);
    shown.expertWins = false;
    EXPECT_EQ(list[0].rating, shown);
    EXPECT_EQ(list[1].rating, shown);
    EXPECT_FALSE(list[2].rating.rated);

    result.expertWins = 3;
    result.casualWins = 32;
    keepRating(levelFileKey(builtInLevelFile(8)), result);
    EXPECT_EQ(MyLevels::ratingOf(builtInLevelFile(8)).casualWinPercent, 100);
    EXPECT_TRUE(MyLevels::ratingOf(builtInLevelFile(8)).expertWins);
    result.casualWins = 40;  // more wins than plays: not a rating
    keepRating(levelFileKey(builtInLevelFile(8)), result);
    EXPECT_FALSE(MyLevels::ratingOf(builtInLevelFile(8)).rated);
}

// A file brought in from outside is added under a name made from its own (cleaned as a typed one),
// and refused whole, with the reader's message, when it is too big or not a level.
TEST_F(MyLevelsTest, AnImportedFileIsAddedOrRefusedWhole)
{
    const MyLevels levels((dir / "levels").string());
    LevelFile level = named(9, "Caf\xc3\xa9 <b>");
    std::string file, error;
    ASSERT_TRUE(levels.import(writeLevelFile(level), file, error)) << error;
    EXPECT_EQ(file, "caf-b.level");
    level.name = "\xc3\xa9\xc3\xa9";
    ASSERT_TRUE(levels.import(writeLevelFile(level), file, error)) << error;
    EXPECT_EQ(file, "imported.level") << "a name with nothing the font shows";

    const std::string good = writeLevelFile(named(9, "Good"));
    const struct {
        std::string text, says;
    } refused[] = {
        {good.substr(0, good.size() / 2), "line"},
        {"not a level at all", "not a level file"},
        {good + std::string(kMaxLevelFileBytes, ' '), "KiB"},
        {"", "not a level file"},
    };
    for (const auto& r : refused) {
        error.clear();
        EXPECT_FALSE(levels.import(r.text, file, error)) << r.says;
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
    }
    EXPECT_EQ(files(levels.list()), (std::vector<std::string>{"caf-b.level Caf <b>", "imported.level Imported"}));
}

// Every change to the folder is told (a page then keeps the folder in the browser's storage); a
// refused one is not.
TEST_F(MyLevelsTest, EachChangeToTheFolderIsTold)
{
    int told = 0;
    setLevelFilesChangedListener([&told] { ++told; });
    const MyLevels levels((dir / "levels").string());
    std::string file, other, error;
    const struct {
        const char* what;
        std::function<bool()> change;
        bool changes;
    } cases[] = {
        {"add", [&] { return levels.add(named(2, "Two"), file, error); }, true},
        {"copy", [&] { return levels.copy(file, other, error); }, true},
        {"rename", [&] { return levels.rename(other, "Three", other, error); }, true},
        {"import", [&] { return levels.import(writeLevelFile(named(4, "Four")), other, error); }, true},
        {"remove", [&] { return levels.remove(file, error); }, true},
        {"a refused remove", [&] { return levels.remove(file, error); }, false},
        {"a refused import", [&] { return levels.import("<level", other, error); }, false},
        {"a refused name", [&] { return levels.rename(other, " ", other, error); }, false},
    };
    for (const auto& c : cases) {
        const int before = told;
        EXPECT_EQ(c.change(), c.changes) << c.what << ": " << error;
        if (c.changes) EXPECT_GT(told, before) << c.what;
        else EXPECT_EQ(told, before) << c.what;
    }
    setLevelFilesChangedListener(nullptr);
}

} // namespace
