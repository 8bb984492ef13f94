/*
 * Reads and writes the player's settings, progress, best results and play records in the
 * UserDefault store. Stored numbers are read through readClamped, so a missing or impossible one
 * still comes out within its range. Settings are also held in members, loaded by init and updated
 * by their save methods, while stars, scores and times are read from the store when asked for.
 * Those three are kept apart by difficulty and written only when they improve.
 */
#include "Classes/profile/KivUserDefaultManager.h"

#include "Classes/profile/BonusLevels.h"

#include "engine/audio/Audio.h"
#include "engine/resources/UserDefault.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

using engine::UserDefault;

namespace {

KivUserDefaultManager* s_profile = nullptr;

// Existing profiles are stored under these names, so changing one would leave the old value
// unread.
const char* const kSoundKey = "eweqq";
const char* const kMusicKey = "fewwfw";
const char* const kUnlockedKey = "fdsafwefa1";
const char* const kSmallLevelKey = "smallnum";
const char* const kThemeKey = "theme";
const char* const kDifficultyKey = "difficulty";
const char* const kMusicVolumeKey = "music_volume";
const char* const kEffectsVolumeKey = "effects_volume";
const char* const kSymbolsKey = "ball_symbols";

// Normal's keys have no prefix: they are the keys of profiles from before difficulties.
std::string prefixOf(Difficulty d) { return d == Difficulty::Normal ? "" : std::string(difficultyName(d)) + "_"; }

// Theme 2, level 5 gives "t_2_l_5" on Normal and "hard_t_2_l_5" on Hard.
std::string starsKey(int theme, int level, Difficulty d)
{
    char key[48];
    std::snprintf(key, sizeof key, "t_%d_l_%d", theme, level);
    return prefixOf(d) + key;
}

std::string scoreKey(int level, Difficulty d)
{
    char key[32];
    std::snprintf(key, sizeof key, "level%dscore", level);
    return prefixOf(d) + key;
}

// Unlike stars and scores, times carry the name on Normal too: "normal_level5time".
std::string timeKey(int level, Difficulty d)
{
    char key[48];
    std::snprintf(key, sizeof key, "%s_level%dtime", difficultyName(d), level);
    return key;
}

// The fallback stands in for a value that is not stored; lo and hi bound the stored ones, both
// included.
struct Range {
    int fallback, lo, hi;
};
const Range kLevels{1, 1, KivUserDefaultManager::kLastLevel};
const Range kStars{0, 0, KivUserDefaultManager::kMaxStars};
const Range kScores{0, 0, INT_MAX};
const Range kSeconds{0, 0, INT_MAX};
// The lowest volume is 1, because silence is kept as the switch and not as a level.
const Range kVolumes{KivUserDefaultManager::kMaxVolume, 1, KivUserDefaultManager::kMaxVolume};
const Range kDifficultyRange{int(Difficulty::Normal), 0, kDifficultyCount - 1};

// The stored value, clamped to what it can mean.
int readClamped(const std::string& key, const Range& range)
{
    return std::clamp(UserDefault::getInstance()->getIntegerForKey(key, range.fallback), range.lo, range.hi);
}

// Themes 1..4, and the bonus page once its levels are open.
Range themes()
{
    // The range depends on the stored level, so the bonus page is read as the last ordinary theme
    // until level 41 is reached.
    const bool bonusPage = bonus::unlocked(readClamped(kSmallLevelKey, kLevels));
    return {1, 1, bonusPage ? bonus::kPage : KivUserDefaultManager::kThemeCount};
}

// Writes the value and flushes only when it beats the stored one.
void saveIfGreater(const std::string& key, int value, const Range& range)
{
    UserDefault* store = UserDefault::getInstance();
    // An equal value is not written again. The comparison uses the clamped stored value, so one
    // damaged to below the range cannot get in the way.
    if (value <= readClamped(key, range)) return;
    store->setIntegerForKey(key, value);
    store->flush();
}

} // namespace

KivUserDefaultManager* KivUserDefaultManager::sharedKivUserDefaultManager()
{
    if (!s_profile) {
        s_profile = new KivUserDefaultManager;
        s_profile->init();
    }
    return s_profile;
}

void KivUserDefaultManager::purgeKivUserDefaultManager()
{
    // The pointer is cleared by the destructor, and the next request then makes a new profile and
    // loads it again.
    if (s_profile) s_profile->release();
}

KivUserDefaultManager::~KivUserDefaultManager()
{
    // Only the shared profile clears the pointer; another instance going away leaves it alone.
    if (s_profile == this) s_profile = nullptr;
}

bool KivUserDefaultManager::init()
{
    loadSettingFromUserDefault();
    return true;
}

void KivUserDefaultManager::loadSettingFromUserDefault()
{
    UserDefault* store = UserDefault::getInstance();
    soundEffectOn = store->getBoolForKey(kSoundKey, true);
    musicOn = store->getBoolForKey(kMusicKey, true);
    musicLevel = readClamped(kMusicVolumeKey, kVolumes);
    effectsLevel = readClamped(kEffectsVolumeKey, kVolumes);
    difficulty = Difficulty(readClamped(kDifficultyKey, kDifficultyRange));
    ballSymbols = store->getBoolForKey(kSymbolsKey, true);
    unlockedLevel = 10;
    currentMusic = 0;
    currentLevel = readClamped(kSmallLevelKey, kLevels);
    // themes() takes the level from the store itself, so it does not depend on currentLevel being
    // set first.
    currentTheme = readClamped(kThemeKey, themes());
}

void KivUserDefaultManager::saveSoundSetting(bool effects, bool music)
{
    soundEffectOn = effects;
    musicOn = music;
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey(kSoundKey, effects);
    store->setBoolForKey(kMusicKey, music);
    store->flush();
    applyVolumes();  // a switch turned on brings its last volume back
}

int KivUserDefaultManager::getSmallLevel() { return readClamped(kSmallLevelKey, kLevels); }

void KivUserDefaultManager::saveSmallLevel(int level) { saveIfGreater(kSmallLevelKey, level, kLevels); }

int KivUserDefaultManager::getTheme() { return readClamped(kThemeKey, themes()); }

// A lower theme than the stored one is ignored, so this keeps the furthest theme reached.
void KivUserDefaultManager::saveTheme(int theme) { saveIfGreater(kThemeKey, theme, themes()); }

int KivUserDefaultManager::getStarsNumber(int theme, int level) { return getStarsNumber(theme, level, difficulty); }

int KivUserDefaultManager::getStarsNumber(int theme, int level, Difficulty d)
{
    return readClamped(starsKey(theme, level, d), kStars);
}

void KivUserDefaultManager::saveStarsNumber(int theme, int level, int stars)
{
    // The result goes under the difficulty in force at the time of the call, as scores and times
    // do.
    saveIfGreater(starsKey(theme, level, difficulty), stars, kStars);
}

int KivUserDefaultManager::getBestScores(int level) { return getBestScores(level, difficulty); }

int KivUserDefaultManager::getBestScores(int level, Difficulty d) { return readClamped(scoreKey(level, d), kScores); }

void KivUserDefaultManager::saveBestScores(int level, int score) { saveIfGreater(scoreKey(level, difficulty), score, kScores); }

int KivUserDefaultManager::getBestTime(int level, Difficulty d) { return readClamped(timeKey(level, d), kSeconds); }

void KivUserDefaultManager::saveBestTime(int level, int seconds)
{
    // A stored 0 means no time yet, so a time of 0 or less must not be saved.
    if (seconds <= 0) return;
    const int best = getBestTime(level, difficulty);
    // Less is better here, which is why saveIfGreater does not serve: with 90 stored, 75 replaces
    // it while 90 and 120 do not.
    if (best != 0 && best <= seconds) return;
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(timeKey(level, difficulty), seconds);
    store->flush();
}

void KivUserDefaultManager::saveDifficulty(Difficulty d)
{
    // Stars, scores and times are looked up by this member, so from here on they belong to the new
    // difficulty.
    difficulty = d;
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kDifficultyKey, int(d));
    store->flush();
}

namespace {

// A volume of 0 is the switch turned off; the level kept is the last one above 0, so that turning
// the switch on again brings it back.
void storeVolume(int volume, int& level, bool& on, const char* levelKey, const char* onKey)
{
    volume = std::clamp(volume, 0, KivUserDefaultManager::kMaxVolume);
    // `level` and `on` refer to the profile's members, so these change together with the store.
    if (volume > 0) level = volume;
    on = volume > 0;
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(levelKey, level);
    store->setBoolForKey(onKey, on);
    store->flush();
}

} // namespace

void KivUserDefaultManager::saveMusicVolume(int volume)
{
    storeVolume(volume, musicLevel, musicOn, kMusicVolumeKey, kMusicKey);
    applyVolumes();
}

void KivUserDefaultManager::saveEffectsVolume(int volume)
{
    storeVolume(volume, effectsLevel, soundEffectOn, kEffectsVolumeKey, kSoundKey);
    applyVolumes();
}

void KivUserDefaultManager::applyVolumes() const
{
    engine::Audio* audio = engine::Audio::getInstance();
    // The audio takes a fraction, with kMaxVolume as 1.0.
    audio->setBackgroundMusicVolume(float(musicVolume()) / float(kMaxVolume));
    audio->setEffectsVolume(float(effectsVolume()) / float(kMaxVolume));
}

void KivUserDefaultManager::saveBallSymbols(bool on)
{
    ballSymbols = on;
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey(kSymbolsKey, on);
    store->flush();
}

namespace {
// The order must match the fields in records() and the values in addRecords(), since both loops
// pair them by index.
const char* const kRecordKeys[] = {"rec_seconds", "rec_fired", "rec_hits", "rec_combo", "rec_clear"};
}

PlayRecords KivUserDefaultManager::records()
{
    PlayRecords r;
    int* fields[] = {&r.secondsPlayed, &r.ballsFired, &r.ballsHit, &r.bestCombo, &r.longestClear};
    for (int i = 0; i < 5; ++i) *fields[i] = readClamped(kRecordKeys[i], kScores);
    // More hits than shots can only be a damaged file.
    r.ballsHit = std::min(r.ballsHit, r.ballsFired);
    return r;
}

void KivUserDefaultManager::addRecords(const PlayRecords& play)
{
    const PlayRecords now = records();
    // Totals are added in a wider type and stop at INT_MAX instead of overflowing. A negative
    // addition counts as 0, so 10 and -3 give 10.
    auto sum = [](int a, int b) { return int(std::min<long long>(INT_MAX, (long long)a + std::max(0, b))); };
    // Time, shots and hits add up over all plays, while the combo and the clear keep the greater
    // value.
    const int values[] = {sum(now.secondsPlayed, play.secondsPlayed), sum(now.ballsFired, play.ballsFired),
                          sum(now.ballsHit, play.ballsHit), std::max(now.bestCombo, play.bestCombo),
                          std::max(now.longestClear, play.longestClear)};
    UserDefault* store = UserDefault::getInstance();
    for (int i = 0; i < 5; ++i) store->setIntegerForKey(kRecordKeys[i], values[i]);
    store->flush();
}

void KivUserDefaultManager::resetProgress()
{
    // The player's settings are not progress: they stay as they are.
    UserDefault* store = UserDefault::getInstance();
    // Clearing removes the settings as well, so they are written back from the members, which must
    // be up to date by now.
    store->clear();
    store->setBoolForKey(kSoundKey, soundEffectOn);
    store->setBoolForKey(kMusicKey, musicOn);
    // The kept level is written rather than the audible volume, so music that is off still has a
    // volume to return to.
    store->setIntegerForKey(kMusicVolumeKey, musicLevel);
    store->setIntegerForKey(kEffectsVolumeKey, effectsLevel);
    store->setIntegerForKey(kDifficultyKey, int(difficulty));
    store->setBoolForKey(kSymbolsKey, ballSymbols);
    store->flush();
    // Loading again takes the current level and theme back to 1.
    loadSettingFromUserDefault();
}

int KivUserDefaultManager::getLevelFileBest(const std::string& key)
{
    // An empty key stands for no level: it reads as 0, and nothing is saved under it.
    return key.empty() ? 0 : readClamped("levelFileBest_" + key, kScores);
}

void KivUserDefaultManager::saveLevelFileBest(const std::string& key, int score)
{
    if (!key.empty()) saveIfGreater("levelFileBest_" + key, score, kScores);
}

void KivUserDefaultManager::setLevelUnlocked(int level)
{
    // The unlocked level only rises, and it is compared with the member, not with the stored
    // value.
    if (level <= unlockedLevel) return;
    unlockedLevel = level;
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kUnlockedKey, level);
    store->flush();
}
