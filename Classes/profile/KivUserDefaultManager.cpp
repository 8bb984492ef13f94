#include "Classes/profile/KivUserDefaultManager.h"

#include "engine/resources/UserDefault.h"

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

// Writes the value and flushes only when it beats the stored one.
void saveIfGreater(const std::string& key, int value, int fallback)
{
    UserDefault* store = UserDefault::getInstance();
    if (value <= store->getIntegerForKey(key, fallback)) return;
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
    currentLevel = store->getIntegerForKey(kSmallLevelKey, 1);
    currentTheme = store->getIntegerForKey(kThemeKey, 1);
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

int KivUserDefaultManager::getSmallLevel() { return UserDefault::getInstance()->getIntegerForKey(kSmallLevelKey, 1); }

void KivUserDefaultManager::saveSmallLevel(int level) { saveIfGreater(kSmallLevelKey, level, 1); }

int KivUserDefaultManager::getTheme() { return UserDefault::getInstance()->getIntegerForKey(kThemeKey, 1); }

void KivUserDefaultManager::saveTheme(int theme) { saveIfGreater(kThemeKey, theme, 1); }

int KivUserDefaultManager::getStarsNumber(int theme, int level)
{
    return UserDefault::getInstance()->getIntegerForKey(starsKey(theme, level), 0);
}

void KivUserDefaultManager::saveStarsNumber(int theme, int level, int stars) { saveIfGreater(starsKey(theme, level), stars, 0); }

int KivUserDefaultManager::getBestScores(int level) { return UserDefault::getInstance()->getIntegerForKey(scoreKey(level), 0); }

void KivUserDefaultManager::saveBestScores(int level, int score) { saveIfGreater(scoreKey(level), score, 0); }

void KivUserDefaultManager::setLevelUnlocked(int level)
{
    if (level <= unlockedLevel) return;
    unlockedLevel = level;
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kUnlockedKey, level);
    store->flush();
}
