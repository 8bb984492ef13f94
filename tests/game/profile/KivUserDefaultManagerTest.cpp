/*
 * Checks that the player's profile survives a restart and reads back within sane limits. A test
 * writes through the profile's save methods, or puts raw integers straight into the key-value
 * store behind it, then drops both singletons and loads them again from the same file to see what
 * was kept. The store and the profile are shared across the process, so the fixture gives each
 * test a directory of its own and rebuilds both before the test body runs. A profile pointer taken
 * before a reopen must not be used after it.
 */
#include "Classes/profile/KivUserDefaultManager.h"

#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs in parallel processes, and tests within one
        // run, from sharing a settings file.
        dir = fs::temp_directory_path() / ("profile-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier run with the same process id would otherwise supply
        // stored values where a test expects a first run.
        fs::remove_all(dir);
        fs::create_directories(dir);
        reopen();
    }
    void TearDown() override
    {
        // Both singletons outlive the test object, so they are dropped here, before the directory
        // their file lives in is deleted.
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        fs::remove_all(dir);
    }
    // A new run: a new store instance on the same file and a new profile loaded from it.
    KivUserDefaultManager* reopen()
    {
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        // The path has to be set before the profile is requested below, because the profile takes
        // its values from whatever file the store points at.
        engine::UserDefault::getInstance()->setFilePath((dir / "UserDefault.xml").string());
        return sharedKivUserDefaultManager();
    }
    fs::path dir;
};

TEST_F(ProfileTest, firstRunDefaults)
{
    KivUserDefaultManager* p = sharedKivUserDefaultManager();
    EXPECT_TRUE(p->soundEffectOn);
    EXPECT_TRUE(p->musicOn);
    EXPECT_EQ(p->currentLevel, 1);
    EXPECT_EQ(p->currentTheme, 1);
    EXPECT_EQ(p->unlockedLevel, 10);
    EXPECT_EQ(p->currentMusic, 0);
    EXPECT_EQ(p->getSmallLevel(), 1);
    EXPECT_EQ(p->getTheme(), 1);
    EXPECT_EQ(p->getStarsNumber(1, 1), 0);
    EXPECT_EQ(p->getBestScores(1), 0);
}

// A damaged or edited settings file can hold any int: what the profile reads is clamped to what the
// value can mean, so no screen meets a theme of INT_MIN or a level of a million.
TEST_F(ProfileTest, storedValuesAreClampedToTheirMeaning)
{
    // One raw value under a key, the getter or field that reads it back, and the clamped result.
    // Some keys appear with both a field and a getter, since each must respect the limit.
    struct Case {
        const char* key;
        int stored;
        std::function<int(KivUserDefaultManager&)> read;
        int expected;
    };
    const std::vector<Case> cases = {
        {"theme", INT_MIN, [](auto& p) { return p.currentTheme; }, 1},
        {"theme", INT_MAX, [](auto& p) { return p.currentTheme; }, 4},
        {"theme", INT_MAX, [](auto& p) { return p.getTheme(); }, 4},
        {"theme", 0, [](auto& p) { return p.getTheme(); }, 1},
        {"smallnum", INT_MAX, [](auto& p) { return p.currentLevel; }, 48},
        {"smallnum", -7, [](auto& p) { return p.currentLevel; }, 1},
        {"smallnum", 1000, [](auto& p) { return p.getSmallLevel(); }, 48},
        {"t_2_l_13", INT_MAX, [](auto& p) { return p.getStarsNumber(2, 13); }, 3},
        {"t_2_l_13", -1, [](auto& p) { return p.getStarsNumber(2, 13); }, 0},
        {"level5score", INT_MIN, [](auto& p) { return p.getBestScores(5); }, 0},
        {"level5score", 1500, [](auto& p) { return p.getBestScores(5); }, 1500},
    };
    for (const Case& c : cases) {
        // Goes past the profile's save methods, so a value they might refuse still reaches the
        // file.
        engine::UserDefault::getInstance()->setIntegerForKey(c.key, c.stored);
        engine::UserDefault::getInstance()->flush();
        EXPECT_EQ(c.read(*reopen()), c.expected) << c.key << " stored as " << c.stored;
        // The cases share one file, so the key is put back to 0 before the next one.
        engine::UserDefault::getInstance()->setIntegerForKey(c.key, 0);
    }
    // The bonus page counts as a theme once its levels are open.
    engine::UserDefault::getInstance()->setIntegerForKey("theme", 5);
    // The loop left smallnum at 0, so a stored theme of 5 reads as 4. With smallnum at 41 the same
    // stored 5 stands.
    EXPECT_EQ(reopen()->getTheme(), 4);
    engine::UserDefault::getInstance()->setIntegerForKey("smallnum", 41);
    EXPECT_EQ(reopen()->currentTheme, 5);
    // A save over a value out of range stores a sound one.
    engine::UserDefault::getInstance()->setIntegerForKey("theme", INT_MIN);
    reopen()->saveTheme(2);
    EXPECT_EQ(reopen()->getTheme(), 2);
}

TEST_F(ProfileTest, progressOnlyGrowsAndSurvivesARestart)
{
    // Each step saves first, then second, and expects the larger of the two whichever came first.
    struct Step {
        const char* what;
        int first, second, expected;
    } steps[] = {
        {"small level", 7, 3, 7},
        {"theme", 3, 2, 3},
        {"stars", 3, 2, 3},
        {"best score down", 1500, 1200, 1500},
        {"best score up", 900, 1200, 1200},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Fetched again for each step, because the reopen() that ended the previous step purged
        // the profile it pointed to.
        KivUserDefaultManager* p = sharedKivUserDefaultManager();
        const std::string w = s.what;
        auto save = [&](KivUserDefaultManager* q, int v) {
            if (w == "small level") q->saveSmallLevel(v);
            else if (w == "theme") q->saveTheme(v);
            else if (w == "stars") q->saveStarsNumber(1, 5, v);
            else q->saveBestScores(w == "best score up" ? 6 : 5, v);
        };
        auto read = [&](KivUserDefaultManager* q) {
            if (w == "small level") return q->getSmallLevel();
            if (w == "theme") return q->getTheme();
            if (w == "stars") return q->getStarsNumber(1, 5);
            return q->getBestScores(w == "best score up" ? 6 : 5);
        };
        save(p, s.first);
        save(p, s.second);
        EXPECT_EQ(read(p), s.expected);
        // The line above reads the live profile; this one reads what reached the file.
        EXPECT_EQ(read(reopen()), s.expected);
    }
    // The next run resumes at the highest level and theme reached.
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 7);
    EXPECT_EQ(sharedKivUserDefaultManager()->currentTheme, 3);
}

TEST_F(ProfileTest, starsKeyUsesTheGlobalLevelNumber)
{
    sharedKivUserDefaultManager()->saveStarsNumber(2, 13, 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("t_2_l_13", 0), 2);
    // Level 13 keeps its own number in the key; a number counted within the theme would have
    // landed here instead.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("t_2_l_3", 0), 0);
}

TEST_F(ProfileTest, soundSwitchesAreStoredTogether)
{
    KivUserDefaultManager* p = sharedKivUserDefaultManager();
    p->saveSoundSetting(false, false);
    // The second call replaces both switches: music goes from off to on while effects stay off.
    p->saveSoundSetting(false, true);
    p = reopen();
    EXPECT_FALSE(p->soundEffectOn);
    EXPECT_TRUE(p->musicOn);
}

TEST_F(ProfileTest, unlockComparesWithTheInMemoryLevelThatStartsAtTen)
{
    KivUserDefaultManager* p = sharedKivUserDefaultManager();
    // 8 is below the starting 10, so nothing changes and nothing is stored. 12 is above it and is
    // written, yet a reloaded profile starts at 10 again.
    p->setLevelUnlocked(8);
    EXPECT_EQ(p->unlockedLevel, 10);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("fdsafwefa1", 0), 0);
    p->setLevelUnlocked(12);
    EXPECT_EQ(reopen()->unlockedLevel, 10);  // never read back
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("fdsafwefa1", 0), 12);
}

// Stars, best scores and times are kept per difficulty; Normal's are the keys of profiles from
// before difficulties, so an old save keeps its progress as Normal's.
TEST_F(ProfileTest, progressIsKeptPerDifficultyAndOldKeysAreNormals)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("t_1_l_3", 2);
    store->setIntegerForKey("level3score", 1900);
    store->flush();
    KivUserDefaultManager* p = reopen();
    EXPECT_EQ(p->difficulty, Difficulty::Normal);
    EXPECT_EQ(p->getStarsNumber(1, 3, Difficulty::Normal), 2);
    EXPECT_EQ(p->getBestScores(3, Difficulty::Normal), 1900);
    for (Difficulty d : {Difficulty::Relaxed, Difficulty::Hard}) {
        EXPECT_EQ(p->getStarsNumber(1, 3, d), 0);
        EXPECT_EQ(p->getBestScores(3, d), 0);
    }

    // Saves without a difficulty argument go to the current one, so the switch must come before
    // them.
    p->saveDifficulty(Difficulty::Relaxed);
    p->saveStarsNumber(1, 3, 3);
    p->saveBestScores(3, 2500);
    p->saveBestTime(3, 95);
    p->saveBestTime(3, 120);  // slower: kept as it was
    p->saveDifficulty(Difficulty::Hard);
    p->saveBestTime(3, 200);
    p = reopen();
    EXPECT_EQ(p->difficulty, Difficulty::Hard);
    EXPECT_EQ(p->getStarsNumber(1, 3), 0) << "the current difficulty's";
    // Normal keeps the values seeded under the old keys and has no time, which reads as 0. The 200
    // seconds saved under Hard leave Relaxed's 95 alone.
    const struct {
        Difficulty d;
        int stars, score, seconds;
    } expected[] = {{Difficulty::Relaxed, 3, 2500, 95}, {Difficulty::Normal, 2, 1900, 0}, {Difficulty::Hard, 0, 0, 200}};
    for (const auto& e : expected) {
        SCOPED_TRACE(difficultyName(e.d));
        EXPECT_EQ(p->getStarsNumber(1, 3, e.d), e.stars);
        EXPECT_EQ(p->getBestScores(3, e.d), e.score);
        EXPECT_EQ(p->getBestTime(3, e.d), e.seconds);
    }
    EXPECT_EQ(p->getSmallLevel(), 1) << "unlocking is shared by the difficulties";
}

TEST_F(ProfileTest, settingsAndRecordsFromBeforeReadAsDefaultsAndDamagedOnesAreClamped)
{
    KivUserDefaultManager* p = sharedKivUserDefaultManager();
    EXPECT_EQ(p->musicVolume(), 100);
    EXPECT_EQ(p->effectsVolume(), 100);
    EXPECT_TRUE(p->ballSymbols);
    const PlayRecords none = p->records();
    for (int v : {none.secondsPlayed, none.ballsFired, none.ballsHit, none.bestCombo, none.longestClear}) EXPECT_EQ(v, 0);

    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("difficulty", 7);
    store->setIntegerForKey("music_volume", 250);
    store->setIntegerForKey("effects_volume", -3);
    store->setIntegerForKey("rec_fired", -40);
    store->setIntegerForKey("rec_hits", 90);
    store->setIntegerForKey("rec_combo", INT_MAX);
    store->setIntegerForKey("hard_level2time", -5);
    store->flush();
    p = reopen();
    EXPECT_EQ(p->difficulty, Difficulty::Hard);
    EXPECT_EQ(p->musicVolume(), 100);
    // The lower limit for a stored volume is 1, not 0.
    EXPECT_EQ(p->effectsVolume(), 1);
    const PlayRecords r = p->records();
    EXPECT_EQ(r.ballsFired, 0);
    // The stored 90 hits are cut to the shot count, which was itself raised from -40 to 0.
    EXPECT_EQ(r.ballsHit, 0) << "never more hits than shots";
    EXPECT_EQ(r.bestCombo, INT_MAX);
    EXPECT_EQ(p->getBestTime(2, Difficulty::Hard), 0);
    p->addRecords({10, 5, 2, 3, 4});
    EXPECT_EQ(p->records().bestCombo, INT_MAX) << "a best is never lowered";
}

TEST_F(ProfileTest, recordsAddUpAndKeepTheirBests)
{
    KivUserDefaultManager* p = sharedKivUserDefaultManager();
    // Seconds, shots and hits are summed (30+45, 12+8, 5+3), while the last two keep the larger
    // value. The best combo comes from the second call and the longest clear from the first, so
    // neither the first nor the latest call simply wins.
    p->addRecords({30, 12, 5, 2, 6});
    p->addRecords({45, 8, 3, 4, 3});
    const PlayRecords r = reopen()->records();
    EXPECT_EQ(r.secondsPlayed, 75);
    EXPECT_EQ(r.ballsFired, 20);
    EXPECT_EQ(r.ballsHit, 8);
    EXPECT_EQ(r.bestCombo, 4);
    EXPECT_EQ(r.longestClear, 6);
}

} // namespace
