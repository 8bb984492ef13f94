#pragma once
// The layer of the gameplay scene.
//
// It builds the level's background and top bar (level number, score, progress bar, pause button),
// starts the theme's music, hands itself to the level manager, which builds the level on it, turns
// touches into swaps and shots of the shooter, and watches the level manager's status every frame
// to leave for the result screen. It owns the level's score and the display effects the level
// manager and the function balls call (bonus pictures, explosions, halo, wave, screen shake).
//
// Positions are design units on this layer (1280 x 720, origin bottom-left).
#include "Classes/scenes/PauseLayer.h"
#include "Classes/chain/PlayEffects.h"
#include "Classes/scenes/PlayObserver.h"
#include "Classes/profile/KivUserDefaultManager.h"

#include "engine/nodes/Layer.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <string>
#include <vector>

class DangerCue;
class EffectLayer;
class KivNumber;
class ProgressView;

// Posted by the application as it goes to the background (window hidden, tab hidden, app paused):
// a level in play pauses under its overlay.
inline constexpr const char* kEnterBackgroundNotification = "event_enter_background";

class GameLayer : public engine::Layer, public PlayEffects {
public:
    static GameLayer* create();
    // A game layer with nothing built on it and no level started: the bare board on which the level
    // manager's own tests set a level up by hand. Score and progress calls work; the top bar is absent.
    static GameLayer* createEmpty();
    bool initEmpty();  // the initialisation of createEmpty, for layers derived from this one
    static engine::Scene* scene();
    // The game scene of `level` (1..48) with its theme, for a start that skips the menus.
    static engine::Scene* sceneForLevel(int level);
    // What sceneForLevel does before building the scene: the sheets, the profile's level and theme.
    static void prepareLevel(int level);
    // The files a level of the profile's current level and theme reads (pictures, its music when
    // on), and those the result screens after it read.
    static std::vector<std::string> filesToPlay();
    static std::vector<std::string> filesToPlay(int theme, int level);
    static std::vector<std::string> resultScreenFiles();
    static std::string levelPictureFile(int theme, int level);  // level 1..48 of that theme
    static std::string bridgePictureFile(int theme, int level); // the bridges of a level that crosses itself
    static std::string themeBackgroundFile(int theme);
    static std::string bridgePieceFile(int theme);  // one bridge, laid over each crossing of a level file
    static std::string themeMusicFile(int theme);
    // The theme's music switched on during a level: marked as the music playing at once, played
    // once its file is there (in a browser it came with the level only if music was on as the level
    // began: fetched now), unless the music is switched off or changed meanwhile.
    static void playThemeMusic(int theme);
    ~GameLayer() override;
    bool init() override;
    void onExit() override;

    // ---- Called by the level manager and the function-ball effects ------------------------------
    void addScore(int points) override;       // the score display counts up to the new score
    void addGold(int gold) override;          // no effect
    void displayCombos(int combos) override;  // 50 bonus points and the bonus picture; argument unused
    void displayExplodeWave(const engine::Vec2& point) override;  // a wave growing 20-fold in 1.5 s
    void PlayExplosion(const engine::Vec2& point) override;       // with its sound and a screen shake
    void displayHaloBlue(const engine::Vec2& point) override;     // a halo shrinking from 20-fold in 0.5 s
    void showClearScore(int points, const engine::Vec2& point) override;  // "+points" rising 80 and fading in 1.5 s
    void playSound(const char* file) override;                    // when sound effects are on
    void shakeScreen(float amplitude);        // 5 rounds of 5 moves of 0.05 s, ending at (0, 0)
    void updateProgressInfo(float fraction) override;  // share of the level's balls emitted, 0..1
    void shotFired() override { ++tally_.ballsFired; }
    void shotCleared() override { ++tally_.ballsHit; }
    void runCleared(int balls, int combo) override;

    // ---- Records --------------------------------------------------------------------------------
    // The counts since the last keepRecords (time in play, shots, hits, best combo and clear).
    const PlayRecords& tally() const { return tally_; }
    // Adds them to the profile's records and starts counting afresh: at the level's end and when
    // the pause panel leaves or restarts it.
    void keepRecords();
    // Seconds of the level played so far, pauses not counted (from the start or the last restart).
    float levelSeconds() const { return levelSeconds_; }

    // ---- Pause ----------------------------------------------------------------------------------
    void onPausePressed(engine::Ref* sender);
    void resumeGame();                   // toggles pause (back key, the overlay's Resume)
    void pauseForBackground();           // a level in play pauses under its overlay; otherwise nothing
    void resetData();                    // after a restart: score 0 at once, overlay forgotten

    // ---- Result ---------------------------------------------------------------------------------
    // The stars the score earns (starsWon against the balls of the level).
    int getStarNum();
    void gameOver();
    void levelFinished();
    // The level has ended (won or lost): the level manager has let go and the scene is on its way out.
    bool isLevelOver() const { return levelOver_; }

    // ---- Observers ------------------------------------------------------------------------------
    // Told of every game scene's level start and end (not owned; remove before destroying one).
    static void addPlayObserver(PlayObserver* o);
    static void removePlayObserver(PlayObserver* o);

    // ---- Action callbacks -----------------------------------------------------------------------
    void spriteActionCallback(engine::Node* node);  // removes the node from this layer
    // Hides the latest explosion picture (0.7 s after any explosion) and takes it off the layer.
    void PostExplosion();

    // ---- Input and frame ------------------------------------------------------------------------
    bool touchBegan(engine::Touch* touch) override;
    void keyBackClicked() override;
    void update(float dt) override;

    // Keyboard, gamepad and pointer. In play: Left and Right turn the shooter while held (slowly at
    // first, at full speed after kTurnRamp seconds), Fire fires along the current aim with the
    // touch's fire effect, Swap swaps, a stick aims along itself and the pointer hovering over the
    // board (outside the swap square) aims at itself. Pause toggles pause like the back key,
    // Interrupt pauses. While paused or once the level has ended they are left to the menu focus.
    bool controlPressed(engine::Control control) override;
    bool controlReleased(engine::Control control) override;
    bool aimDirection(engine::Vec2 direction) override;
    bool pointerHovered(engine::Vec2 location) override;
    static constexpr float kTurnSlow = 60;    // degrees per second when a turn key goes down
    static constexpr float kTurnFast = 240;   // degrees per second once held kTurnRamp seconds
    static constexpr float kTurnRamp = 0.5f;

    static constexpr int kScoreTag = 10086;  // the score display inside topMenu
    // The score display (null before init).
    KivNumber* scoreDisplay() const;

    ProgressView* progressView = nullptr;        // child of this layer
    engine::RefPtr<PauseLayer> pauseLayer;       // the overlay while shown
    EffectLayer* effectLayer = nullptr;          // child of this layer
    DangerCue* dangerCue = nullptr;              // child of this layer (not on an empty one)
    int currentScore = 0;
    engine::Sprite* topMenu = nullptr;           // child of this layer: bar picture, numbers
    engine::Sprite* explosionSprite = nullptr;   // child: the latest explosion picture until it is hidden

private:
    static std::vector<PlayObserver*>& observers();
    // The level has ended: its board stays drawn as it was, frozen, through the fade to the result
    // screen, and the score shows its final value; the level manager lets go of it when this layer
    // leaves the stage (or a new game layer is built first).
    void freezeEndedBoard();
    static void releaseEndedBoard();
    bool levelOver_ = false;
    void freezeBoard(bool frozen);  // pauses (resumes) every node but the pause panel
    bool boardFrozen_ = false;
    int level_ = 0;  // the level this layer plays (the profile's current level moves on when it is won)
    // Playing: not paused, not ended, with a shooter.
    bool inPlay() const;
    void showFireEffect(const engine::Vec2& at);
    void turnShooter(float dt);
    void startThemeMusic();
    void buildBackground();
    void addBridgePieces(int theme);  // over the crossings of a level read from a file
    void buildTopBar();
    void showPauseOverlay();
    // A picture at `point` on the effects level, scaled from fromScale to toScale in `seconds`, then
    // taken off the layer.
    void scalingEffect(const char* frame, const engine::Vec2& point, float fromScale, float seconds, float toScale);

    PlayRecords tally_;
    float tallySeconds_ = 0;
    float levelSeconds_ = 0;
    bool turnLeftHeld_ = false, turnRightHeld_ = false;
    float turnHeldFor_ = 0;  // seconds the current turn has been held
};
