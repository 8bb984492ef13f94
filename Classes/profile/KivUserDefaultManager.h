#pragma once
// The player's switches and progress. Switches and progress live in the settings store; the level,
// theme, music marker and level-ended flag travel between screens in memory only. Stored progress
// (stars, best scores, highest level and theme) only ever grows.
#include "Classes/track/LevelCatalogue.h"
#include "engine/base/Ref.h"

#include <string>

class KivUserDefaultManager : public engine::Ref {
public:
    // What a stored value may mean; anything read from the store is clamped into these ranges, since
    // a damaged or edited file can hold any int.
    static constexpr int kThemeCount = 4;   // themes 1..4; 5, the bonus page, once its levels are open
    static constexpr int kLastLevel = kPlayableLevels;
    static constexpr int kMaxStars = 3;     // stars 0..3

    // The single instance, made and loaded on first use.
    static KivUserDefaultManager* sharedKivUserDefaultManager();
    // Releases it; the next shared call loads a fresh one from the store.
    static void purgeKivUserDefaultManager();
    ~KivUserDefaultManager() override;
    virtual bool init();

    void loadSettingFromUserDefault();
    void saveSoundSetting(bool effects, bool music);
    int getSmallLevel();
    void saveSmallLevel(int level);
    int getTheme();
    void saveTheme(int theme);
    int getStarsNumber(int theme, int level);
    void saveStarsNumber(int theme, int level, int stars);
    int getBestScores(int level);
    void saveBestScores(int level, int score);
    void setLevelUnlocked(int level);
    // A level file's best score, by its levelFileKey (0 for none or an empty key).
    int getLevelFileBest(const std::string& key);
    void saveLevelFileBest(const std::string& key, int score);

    bool soundEffectOn = true;
    bool musicOn = true;
    int unlockedLevel = 10;
    int currentLevel = 1;
    int currentTheme = 1;
    bool isLevelEnded = false;
    // 0 none, 1 menu music, 2..5 the gameplay music of themes 1..4.
    int currentMusic = 0;
};

inline KivUserDefaultManager* sharedKivUserDefaultManager() { return KivUserDefaultManager::sharedKivUserDefaultManager(); }
