// The player's level folder: levels added under names made from theirs, listed by file name with
// their best score, renamed, copied and deleted; a damaged file listed as such among the others;
// names that would reach outside the folder refused; all of it still there after a restart.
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
        for (const MyLevel& l : list) out.push_back(l.file + (l.damaged ? " damaged" : " " + l.level.name));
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

} // namespace
