#include "Classes/profile/KivUserDefaultManager.h"

#include "Classes/profile/BonusLevels.h"

#include "engine/resources/UserDefault.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

using engine::UserDefault;

namespace {

KivUserDefaultManager* s_profile = nullptr;

const char* const kSoundKey = "eweqq";
const char* const kMusicKey = "fewwfw";
const char* const kUnlockedKey = "fdsafwefa1";
const char* const kSmallLevelKey = "smallnum";
const char* const kThemeKey = "theme";

std::string starsKey(int theme, int level)
{
    char key[48];
    std::snprintf(key, sizeof key, "t_%d_l_%d", theme, level);
    return key;
}

std::string scoreKey(int level)
{
    char key[32];
    std::snprintf(key, sizeof key, "level%dscore", level);
    return key;
}

struct Range {
    int fallback, lo, hi;
};
const Range kLevels{1, 1, KivUserDefaultManager::kLastLevel};
const Range kStars{0, 0, KivUserDefaultManager::kMaxStars};
const Range kScores{0, 0, INT_MAX};

// The stored value, clamped to what it can mean.
int readClamped(const std::string& key, const Range& range)
{
    return std::clamp(UserDefault::getInstance()->getIntegerForKey(key, range.fallback), range.lo, range.hi);
}

// Themes 1..4, and the bonus page once its levels are open.
Range themes()
{
    const bool bonusPage = bonus::unlocked(readClamped(kSmallLevelKey, kLevels));
    return {1, 1, bonusPage ? bonus::kPage : KivUserDefaultManager::kThemeCount};
}

// Writes the value and flushes only when it beats the stored one.
void saveIfGreater(const std::string& key, int value, const Range& range)
{
    UserDefault* store = UserDefault::getInstance();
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
    if (s_profile) s_profile->release();
}

KivUserDefaultManager::~KivUserDefaultManager()
{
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
    unlockedLevel = 10;
    currentMusic = 0;
    currentLevel = readClamped(kSmallLevelKey, kLevels);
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
}

int KivUserDefaultManager::getSmallLevel() { return readClamped(kSmallLevelKey, kLevels); }

void KivUserDefaultManager::saveSmallLevel(int level) { saveIfGreater(kSmallLevelKey, level, kLevels); }

int KivUserDefaultManager::getTheme() { return readClamped(kThemeKey, themes()); }

void KivUserDefaultManager::saveTheme(int theme) { saveIfGreater(kThemeKey, theme, themes()); }

int KivUserDefaultManager::getStarsNumber(int theme, int level) { return readClamped(starsKey(theme, level), kStars); }

void KivUserDefaultManager::saveStarsNumber(int theme, int level, int stars)
{
    saveIfGreater(starsKey(theme, level), stars, kStars);
}

int KivUserDefaultManager::getBestScores(int level) { return readClamped(scoreKey(level), kScores); }

void KivUserDefaultManager::saveBestScores(int level, int score) { saveIfGreater(scoreKey(level), score, kScores); }

int KivUserDefaultManager::getLevelFileBest(const std::string& key)
{
    return key.empty() ? 0 : readClamped("levelFileBest_" + key, kScores);
}

void KivUserDefaultManager::saveLevelFileBest(const std::string& key, int score)
{
    if (!key.empty()) saveIfGreater("levelFileBest_" + key, score, kScores);
}

void KivUserDefaultManager::setLevelUnlocked(int level)
{
    if (level <= unlockedLevel) return;
    unlockedLevel = level;
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kUnlockedKey, level);
    store->flush();
}
