#pragma once
// The player's switches and progress. Switches and progress live in the settings store; the level,
// theme, music marker and level-ended flag travel between screens in memory only. Stored progress
// (stars, best scores, highest level and theme) only ever grows.
#include "Classes/profile/Difficulty.h"
#include "Classes/track/LevelCatalogue.h"
#include "engine/base/Ref.h"

#include <string>

// What the records screen totals up, counted while playing. A profile from before records reads
// zero; a damaged value is clamped to 0..INT_MAX.
struct PlayRecords {
    int secondsPlayed = 0;  // in levels, not paused
    int ballsFired = 0;
    int ballsHit = 0;       // fired balls that cleared a run
    int bestCombo = 0;      // most clears in one combo
    int longestClear = 0;   // most balls cleared at once
};

class KivUserDefaultManager : public engine::Ref {
public:
    // What a stored value may mean; anything read from the store is clamped into these ranges, since
    // a damaged or edited file can hold any int.
    static constexpr int kThemeCount = 4;   // themes 1..4; 5, the bonus page, once its levels are open
    static constexpr int kLastLevel = kPlayableLevels;
    static constexpr int kMaxStars = 3;     // stars 0..3
    static constexpr int kMaxVolume = 100;  // volumes 0..100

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
    // Stars and best scores are kept per difficulty; without one, the current difficulty's.
    // Normal's keep the keys of profiles from before difficulties, so their progress stays Normal's.
    int getStarsNumber(int theme, int level);
    int getStarsNumber(int theme, int level, Difficulty d);
    void saveStarsNumber(int theme, int level, int stars);
    int getBestScores(int level);
    int getBestScores(int level, Difficulty d);
    void saveBestScores(int level, int score);
    // Fewest seconds a win of the level took at the difficulty; 0 = never won there.
    int getBestTime(int level, Difficulty d);
    void saveBestTime(int level, int seconds);  // the current difficulty's, when faster
    void setLevelUnlocked(int level);
    // A level file's best score, by its levelFileKey (0 for none or an empty key).
    int getLevelFileBest(const std::string& key);
    void saveLevelFileBest(const std::string& key, int score);

    void saveDifficulty(Difficulty d);
    // Volumes 0..100. The music and sound switches are volume 0: a volume of 0 switches off, any
    // other switches on; switching back on restores the last volume above 0.
    int musicVolume() const { return musicOn ? musicLevel : 0; }
    int effectsVolume() const { return soundEffectOn ? effectsLevel : 0; }
    void saveMusicVolume(int volume);
    void saveEffectsVolume(int volume);
    // Hands the volumes (0 for a switch that is off) to the audio API.
    void applyVolumes() const;
    void saveBallSymbols(bool on);
    PlayRecords records();
    // Adds one play's counts to the totals (sums; bests where beaten) and stores them.
    void addRecords(const PlayRecords& play);
    // Progress and records go back to a fresh profile's (the settings file is rewritten, not
    // deleted); the switches, volumes, difficulty and symbols stay.
    void resetProgress();

    bool soundEffectOn = true;
    bool musicOn = true;
    int musicLevel = kMaxVolume;    // the last volume above 0, 1..100
    int effectsLevel = kMaxVolume;
    Difficulty difficulty = Difficulty::Normal;
    bool ballSymbols = true;        // the colour-blind marks on the marbles
    int unlockedLevel = 10;
    int currentLevel = 1;
    int currentTheme = 1;
    bool isLevelEnded = false;
    // 0 none, 1 menu music, 2..5 the gameplay music of themes 1..4.
    int currentMusic = 0;
};

inline KivUserDefaultManager* sharedKivUserDefaultManager() { return KivUserDefaultManager::sharedKivUserDefaultManager(); }
