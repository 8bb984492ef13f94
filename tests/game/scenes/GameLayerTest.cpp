/*
 * Runs a game level under the test fixture and checks what the layer, the level manager, the
 * profile, the audio backend and the drawn scene hold afterwards. A test usually calls
 * startGame(), which makes game, scene and manager() usable, then acts by taps, the back key,
 * notifications or direct writes to fields, and lets step() or stepSeconds() run the actions and
 * timers. Pictures, sound settings and screen factories that a level depends on have to be in
 * place before startGame(). The profile, the level manager and the Director are shared objects, so
 * a test that starts several levels purges the manager in between, and resets the Director as well
 * where the old scene has to go.
 */
#include "Classes/scenes/GameLayer.h"
#include "Classes/ui/KivNumber.h"
#include "Classes/scenes/PauseLayer.h"

#include "engine/base/NotificationCenter.h"
#include "Classes/ui/ProgressView.h"
#include "Classes/shooting/Shooter.h"
#include "game/scenes/GameSceneFixture.h"
#include "game/support/Printers.h"
#include "game/support/RecordingHostBridge.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/UserDefault.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Adds counters for fire effects and music starts to the scene fixture, plus one scenario that two
// music tests share. The counters read the live scene and the recorded calls, so they hold no
// state of their own that could go stale.
class GameLayerTest : public GameSceneFixture {
protected:
    void musicSwitchedOnDuringALevel(bool offAgain);
    // Fire effects of the shots: the particle systems at the effects' drawing order (the level's
    // own emitters lie lower).
    int fires() const
    {
        int n = 0;
        // The failed cast gives a null pointer, so the whole condition adds 0 or 1. The order has
        // to match as well as the type, because other particle systems may sit on the layer at a
        // different order.
        for (Node* c : game->getChildren()) n += dynamic_cast<ParticleSystem*>(c) && c->getZOrder() == 600;
        return n;
    }

    int musicStarts() const
    {
        int n = 0;
        // Counts from the last clearCalls() on, so a test that wants the starts of a single level
        // has to clear the recorded calls just before it.
        for (const auto& c : audio->calls()) n += c.kind == NullAudioBackend::Call::Kind::PlayMusic;
        return n;
    }

    RecordingHostBridge host;
};

} // namespace

TEST_F(GameLayerTest, starsByScoreAgainstTwentyPointsPerBall)
{
    startGame();
    manager()->motion.totalBallNum = 100;
    // With 100 balls the limit for three stars is 100 * 20 = 2000, so 1999 gives two and 2000
    // gives three. A score of 0 still earns two, and 9000 shows that three is the most.
    const struct {
        int score, stars;
    } cases[] = {{0, 2}, {1999, 2}, {2000, 3}, {2999, 3}, {3000, 3}, {9000, 3}};
    for (const auto& c : cases) {
        // Written straight into the field, so neither the score display nor its count-up takes
        // part.
        game->currentScore = c.score;
        EXPECT_EQ(game->getStarNum(), c.stars) << "score " << c.score;
    }
}

TEST_F(GameLayerTest, touchesInTheSquareAroundTheShooterSwapOthersAimAndFire)
{
    startGame();
    Shooter* shooter = manager()->shooter;
    ASSERT_NE(shooter, nullptr);
    const Vec2 c = shooter->getPosition();
    // The edge belongs to the swap area: an offset of exactly 60 swaps, 60.01 fires. The corner
    // (60, -60) is about 85 away from the centre and still swaps, which a circle of radius 60
    // would not allow. In (-61, 30) one axis outside is enough to fire.
    const struct {
        Vec2 offset;
        bool swaps;
    } cases[] = {
        {{60, 0}, true},    {{-60, 0}, true},     {{0, 60}, true}, {{0, -60}, true}, {{60, -60}, true},
        {{60.01f, 0}, false}, {{0, -60.01f}, false}, {{-61, 30}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "offset (" << k.offset.x << ", " << k.offset.y << ")");
        // An angle that none of the firing offsets leads to. If it is still there after the tap,
        // the shooter has not aimed; if it has changed, it has.
        shooter->setRotation(12.5f);
        Ball* loaded = shooter->currentBall;
        // Taken afresh for each case, since effects of earlier shots may still be burning.
        int firesBefore = fires();
        tap(c + k.offset);
        if (k.swaps) {
            EXPECT_NE(shooter->currentBall, loaded);
            EXPECT_FLOAT_EQ(shooter->getRotation(), 12.5f);
            EXPECT_EQ(fires(), firesBefore);
        } else {
            EXPECT_NE(shooter->getRotation(), 12.5f);
            EXPECT_EQ(fires(), firesBefore + 1);
        }
        stepSeconds(0.2f);
    }
}

TEST_F(GameLayerTest, aimTurnsTheShooterTowardsTheTouch)
{
    startGame();
    Shooter* shooter = manager()->shooter;
    ASSERT_NE(shooter, nullptr);
    const Vec2 c = shooter->getPosition();
    // The expected rotation is -90 minus the mathematical angle of the offset in degrees. Right is
    // 0 and gives -90, above is 90 and gives -180, below is -90 and gives 0. Up-left is 135 and
    // gives -225: the value runs on past -180 and is not wrapped to 135.
    const struct {
        const char* where;
        Vec2 offset;
        float rotation;
    } cases[] = {{"above", {0, 200}, -180}, {"right", {300, 0}, -90}, {"below", {0, -200}, 0},
                 {"up-left", {-100, 100}, -225}};
    for (const auto& k : cases) {
        tap(c + k.offset);
        EXPECT_NEAR(shooter->getRotation(), k.rotation, 1e-3) << k.where;
    }
}

TEST_F(GameLayerTest, fireParticlesAtTheShooterRemoveThemselvesWhenBurntOut)
{
    startGame();
    const Vec2 c = manager()->shooter->getPosition();
    tap(c + Vec2(300, 0));
    ASSERT_EQ(fires(), 1);
    ParticleSystem* fire = nullptr;
    // The scan keeps the last match, which is unambiguous because exactly one fire was asserted
    // above. The dynamic_cast in the condition is what makes the static_cast valid.
    for (Node* n : game->getChildren())
        if (n->getZOrder() == 600 && dynamic_cast<ParticleSystem*>(n)) fire = static_cast<ParticleSystem*>(n);
    ASSERT_NE(fire, nullptr);
    // The effect sits at the shooter, not at the touched point 300 to the right.
    EXPECT_EQ(fire->getPosition(), c);
    // Once the effect has removed itself the fire pointer may dangle, so the check after this goes
    // through fires() and leaves the pointer alone.
    stepSeconds(1.0f);
    EXPECT_EQ(fires(), 0);
}

TEST_F(GameLayerTest, pauseButtonWhilePausedOrAfterTheEndOnlyClicks)
{
    startGame();
    const Vec2 pauseButton(1175, 670);
    tap(pauseButton);
    // Status 4 is the paused state, the same value the other pause tests look for.
    EXPECT_EQ(manager()->gameStatus, 4);
    EXPECT_EQ(childrenOfType<PauseLayer>(), 1);
    EXPECT_GT(game->pauseLayer.get()->getZOrder(), game->topMenu->getZOrder()) << "the overlay lies over the top bar";

    tap(pauseButton);  // already paused
    EXPECT_EQ(childrenOfType<PauseLayer>(), 1);
    EXPECT_EQ(manager()->gameStatus, 4);
    EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 2);

    backKey();  // resume, then end the level
    ASSERT_EQ(childrenOfType<PauseLayer>(), 0);
    // The flag alone marks the level as ended here. The manager's status stays at its playing
    // value, so the checks below show that the flag is enough to block a pause.
    sharedKivUserDefaultManager()->isLevelEnded = true;
    int status = manager()->gameStatus;
    tap(pauseButton);
    backKey();
    EXPECT_EQ(childrenOfType<PauseLayer>(), 0);
    EXPECT_EQ(manager()->gameStatus, status);
    // Two clicks from the taps above, then one each for the back key that resumed, the tap after
    // the end and the back key after the end. Input that has no other effect still clicks, and the
    // back key clicks like the button.
    EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 5);
}

TEST_F(GameLayerTest, backKeyTogglesPauseAndTheOverlay)
{
    startGame();
    stepSeconds(0.5f);
    // Remembered instead of written as a number, because resuming has to return to whatever status
    // the pause interrupted.
    const int playing = manager()->gameStatus;
    backKey();
    EXPECT_EQ(manager()->gameStatus, 4);
    ASSERT_TRUE(game->pauseLayer);
    EXPECT_EQ(game->pauseLayer.get()->getParent(), game);
    backKey();
    EXPECT_EQ(manager()->gameStatus, playing);
    // The layer's own reference has to be empty too, not just the child list: the tests, and the
    // next pause, take it as the sign that an overlay is up.
    EXPECT_FALSE(game->pauseLayer);
    EXPECT_EQ(childrenOfType<PauseLayer>(), 0);
    EXPECT_EQ(host.count("hideBanner"), 2) << "built and resumed";
}

TEST_F(GameLayerTest, goingToTheBackgroundPausesALevelInPlayUnderItsOverlayOnce)
{
    startGame();
    stepSeconds(0.5f);
    // Posted through the notification centre, so this also covers that the layer has subscribed to
    // it.
    NotificationCenter::getInstance()->postNotification(kEnterBackgroundNotification);
    EXPECT_EQ(manager()->gameStatus, 4);
    EXPECT_EQ(childrenOfType<PauseLayer>(), 1);
    NotificationCenter::getInstance()->postNotification(kEnterBackgroundNotification);  // already paused
    EXPECT_EQ(childrenOfType<PauseLayer>(), 1);
    // A single back key clears the screen, which would not hold if the second notification had
    // stacked another overlay or toggled the pause.
    backKey();
    EXPECT_EQ(childrenOfType<PauseLayer>(), 0);

    // An ended level stays as it is.
    sharedKivUserDefaultManager()->isLevelEnded = true;
    const int status = manager()->gameStatus;
    NotificationCenter::getInstance()->postNotification(kEnterBackgroundNotification);
    EXPECT_EQ(childrenOfType<PauseLayer>(), 0);
    EXPECT_EQ(manager()->gameStatus, status);
}

TEST_F(GameLayerTest, underThePausePanelTheBoardStandsStillAndGoesOnWhereItStoppedAfterResumeOrRestart)
{
    startGame();
    // A spinning piece deep in the board, one on the layer itself.
    Node* holder = Node::create();
    Node* deep = Node::create();
    holder->addChild(deep);
    game->addChild(holder);
    // The piece two levels down shows that the pause reaches all the way into the tree; pausing
    // just the layer's direct children would leave it spinning.
    deep->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    holder->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    stepSeconds(0.25f);
    // Resume has to come first: it leaves the level running, so the back key of the second pass
    // opens the overlay again.
    for (const char* leave : {"resume", "restart"}) {
        SCOPED_TRACE(leave);
        backKey();
        ASSERT_TRUE(game->pauseLayer);
        const float deepAt = deep->getRotation(), holderAt = holder->getRotation();
        // Unpaused, this half second would turn the inner piece by 180 degrees and the holder by
        // 45, so equal angles can't come about by a full turn.
        stepSeconds(0.5f);
        EXPECT_EQ(deep->getRotation(), deepAt);
        EXPECT_EQ(holder->getRotation(), holderAt);
        // The restart goes straight to resetData() without pressing the panel's button. It has to
        // wake the same nodes that the pause stopped, since both pieces outlive it.
        if (std::string(leave) == "resume") backKey();
        else game->resetData();
        // A quarter of a second is 90 and 22.5 degrees of turning, neither of them a full turn
        // that would look like standing still.
        stepSeconds(0.25f);
        EXPECT_NE(deep->getRotation(), deepAt);
        EXPECT_NE(holder->getRotation(), holderAt);
        if (std::string(leave) == "restart") manager()->resumeGame();
    }
}

TEST_F(GameLayerTest, pausedTouchesOnTheBoardLeaveTheShooterAloneUntilResumed)
{
    startGame();
    stepSeconds(3.0f);
    Shooter* shooter = manager()->shooter;
    const Vec2 c = shooter->getPosition();
    // Set before the pause, as a mark that any aiming would overwrite.
    shooter->setRotation(12.5f);
    backKey();
    ASSERT_EQ(manager()->gameStatus, 4);
    Ball* loaded = shooter->currentBall;
    const int flying = int(manager()->flyingBalls->count());
    // The offset (10, -10) lies inside the swap square of 60, so it would exchange the balls in a
    // running level. The others would aim and fire.
    const struct {
        const char* where;
        Vec2 offset;
    } cases[] = {{"above", {0, 250}}, {"right", {300, 0}}, {"swap square", {10, -10}}, {"dimmed corner", {-500, -300}}};
    for (const auto& k : cases) {
        tap(c + k.offset);
        EXPECT_FLOAT_EQ(shooter->getRotation(), 12.5f) << k.where;
        EXPECT_EQ(shooter->currentBall, loaded) << k.where;
        EXPECT_EQ(fires(), 0) << k.where;
    }
    // Catches a shot that left without a fire effect, which the checks in the loop would miss.
    EXPECT_EQ(int(manager()->flyingBalls->count()), flying);

    backKey();  // resumed: the board answers again
    tap(c + Vec2(0, 250));
    // A touch straight above aims at -180 again, so the pause has left no lasting block on input.
    EXPECT_NEAR(shooter->getRotation(), -180, 1e-3);
    EXPECT_EQ(fires(), 1);
}

TEST_F(GameLayerTest, restartKeepsTheSceneAndShowsScoreAndProgressZeroAtOnce)
{
    startGame();
    stepSeconds(1.0f);
    // The display counts up by 2 a frame, so 120 points need 60 frames. The two seconds that
    // follow let it finish, and the restart then has a settled number to clear.
    game->addScore(120);
    stepSeconds(2.0f);
    // Kept to show later that the restart reuses this very node instead of building the level
    // picture again.
    Node* levelPicture = nullptr;
    for (Node* n : game->getChildren())
        if (n->getZOrder() == -1) levelPicture = n;
    ASSERT_NE(levelPicture, nullptr);
    // Waits up to 600 frames, ten seconds, for the first progress. Without it the bar could still
    // be at zero before the restart and the checks for zero would prove nothing.
    for (int i = 0; i < 600 && game->progressView->getCurrentProgress() == 0; ++i) step();
    ASSERT_GT(game->progressView->getCurrentProgress(), 0) << "the first attempt has emitted balls";
    backKey();
    ASSERT_TRUE(game->pauseLayer);
    tap(Vec2(640, 286));  // Restart
    EXPECT_EQ(game->progressView->getCurrentProgress(), 0) << "before the new chain has moved";
    // The progress value and the drawn width are checked apart, because the bar could hold 0 and
    // still show the old picture.
    EXPECT_EQ(game->progressView->getForegroundSprite()->getTextureRect().size.width, 0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_EQ(game->getParent(), scene);
    EXPECT_EQ(game->currentScore, 0);
    EXPECT_EQ(game->scoreDisplay()->getDisplayedNumber(), 0);
    // A zero score is drawn as the single digit 0, with no digits left over from 120.
    EXPECT_EQ(game->scoreDisplay()->getDigitCount(), 1);
    EXPECT_FALSE(game->pauseLayer);
    EXPECT_EQ(childrenOfType<PauseLayer>(), 0);
    EXPECT_EQ(levelPicture->getParent(), game);
    EXPECT_EQ(manager()->gameStatus, 1);
    EXPECT_EQ(sharedKivUserDefaultManager()->currentMusic, 0);
    // The level starts over and is not paused.
    stepSeconds(6.0f);
    EXPECT_EQ(manager()->gameStatus, 1);
    // Fewer balls remaining than in total means the new attempt is emitting its chain again.
    EXPECT_LT(manager()->motion.remainBallNum, manager()->motion.totalBallNum);
}

TEST_F(GameLayerTest, overlayResumeAndMenuButtons)
{
    startGame();
    backKey();
    tap(Vec2(795, 286));  // Resume
    // Just not paused: which playing status follows depends on how far the level's opening had
    // come.
    EXPECT_NE(manager()->gameStatus, 4);
    EXPECT_FALSE(game->pauseLayer);

    backKey();
    tap(Vec2(485, 286));  // Menu
    stepSeconds(1.0f);
    EXPECT_TRUE(standInOnStage(Screen::ThemeSelect));
}

TEST_F(GameLayerTest, thePausePanelsMuteSwitchTurnsAllSoundOffAndBothOnAgain)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    const Vec2 mute(858, 418);
    struct Row {
        bool effects, music;  // before the first press
    };
    // Any sound on: the switch shows on and a press silences both; all off: a press turns both on.
    startGame();
    for (const Row row : {Row{true, true}, Row{true, false}, Row{false, true}, Row{false, false}}) {
        SCOPED_TRACE(std::to_string(row.effects) + std::to_string(row.music));
        // Saved while no overlay is open, so that the panel built by the back key reads this row's
        // setting.
        profile->saveSoundSetting(row.effects, row.music);
        backKey();
        ASSERT_TRUE(game->pauseLayer);
        // One value answers both halves of the test. The switch shows muted when both sounds are
        // off, and a press sets both to that same value. With effects on and music off it is
        // false, so the press turns both off; with both off it is true, so the press turns both
        // on.
        const bool muted = !row.effects && !row.music;
        EXPECT_EQ(game->pauseLayer.get()->showsMuted(), muted);
        tap(mute);
        EXPECT_EQ(profile->soundEffectOn, muted);
        EXPECT_EQ(profile->musicOn, muted);
        EXPECT_EQ(game->pauseLayer.get()->showsMuted(), !muted);
        EXPECT_EQ(audio->musicState(), muted ? NullAudioBackend::MusicState::Playing : NullAudioBackend::MusicState::Stopped);
        EXPECT_EQ(manager()->gameStatus, 4) << "still paused";
        // Kept in the store for the next start.
        EXPECT_EQ(UserDefault::getInstance()->getBoolForKey("fewwfw", !muted), muted);
        EXPECT_EQ(UserDefault::getInstance()->getBoolForKey("eweqq", !muted), muted);
        // Closes the overlay so that the next row's back key opens a new one.
        backKey();
    }
}

// Where files are fetched (a browser), a level begun with the music off came without its music.
// Sound switched on from the pause panel asks for it at once and plays it when it arrives; switched
// off again before that, nothing plays.
// Music switched on from the pause panel while the level's music is not here yet: asked for at
// once, played when it comes, unless switched off again before.
void GameLayerTest::musicSwitchedOnDuringALevel(bool offAgain)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    const Vec2 mute(858, 418);
    // Static because the gate's lambda captures nothing and can still reach them. They outlive a
    // single call, so both are set again below before anything depends on them.
    static std::vector<std::string> asked;
    static bool arrived;
    SceneFlow::setFileGate([](const std::vector<std::string>& files) {
        asked.insert(asked.end(), files.begin(), files.end());
        // The gate answers with the share of the files that has come: 1 lets the caller go on, 0
        // keeps it waiting.
        return arrived ? 1.0f : 0.0f;
    });
    const std::string track = GameLayer::themeMusicFile(profile->currentTheme);
    // The sound has to be off before the level starts, or the level would ask for its track itself
    // and the press would have nothing left to fetch.
    profile->saveSoundSetting(false, false);
    Audio::getInstance()->stopBackgroundMusic();
    // The gate is open while the level is built, so that start isn't held up, and shuts again once
    // the overlay is there.
    arrived = true;
    startGame();
    backKey();
    ASSERT_TRUE(game->pauseLayer);
    arrived = false;
    // Drops what the start of the level asked for, so the count below covers the press alone.
    asked.clear();
    tap(mute);
    ASSERT_TRUE(profile->musicOn);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), track), 1) << "the music is asked for at once";
    stepSeconds(0.5f);
    EXPECT_EQ(audio->musicState(), NullAudioBackend::MusicState::Stopped) << "played before it came: " << audio->musicFile();
    // The second press comes while the gate is still shut, so the request is pending and has to be
    // given up, not merely stopped after it began.
    if (offAgain) tap(mute);
    arrived = true;
    stepSeconds(0.2f);
    // Opening the gate is the sole change before this check, so the result shows whether a pending
    // request was still alive.
    EXPECT_EQ(audio->musicState(), offAgain ? NullAudioBackend::MusicState::Stopped : NullAudioBackend::MusicState::Playing);
    if (!offAgain) {
        EXPECT_EQ(audio->musicFile(), track);
    }
    backKey();
}

TEST_F(GameLayerTest, musicSwitchedOnDuringALevelIsFetchedAndPlaysOnArrival)
{
    musicSwitchedOnDuringALevel(false);
}

TEST_F(GameLayerTest, musicSwitchedOnAndOffAgainBeforeItComesStaysSilent)
{
    musicSwitchedOnDuringALevel(true);
}

TEST_F(GameLayerTest, theLevelEndsOnTheLevelManagersStatus)
{
    // What the game hands to the result screen, and how long the fade to it lasts.
    static ScreenArgs handed;
    // Counts how often a result screen is built. The level's end is noticed in a frame update, and
    // a second update must not build another screen.
    static int builds;
    auto record = [](const ScreenArgs& a) {
        handed = a;
        ++builds;
        return standIn(Screen::Count);
    };
    SceneFlow::setFactory(Screen::LevelWon, record);
    SceneFlow::setFactory(Screen::LevelFailed, record);
    // The limit for 10 balls is 10 * 20 = 200 points, so 250 is worth three stars. Status 2 passes
    // on the score as well, but 0 stars and level 0.
    const struct {
        int status;
        int stars;  // won with 250 points of 10 balls: three
        int level;  // the won screen is told the level won
    } cases[] = {{2, 0, 0}, {3, 3, 7}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.status);
        // Cleared for each case, so values left by the previous one can't satisfy the checks.
        handed = {};
        builds = 0;
        startGame(7);
        step();
        manager()->motion.totalBallNum = 10;
        game->currentScore = 250;
        manager()->gameStatus = k.status;
        // The status written above takes effect in this frame, when the layer looks at it; writing
        // the field does nothing by itself.
        step();
        EXPECT_TRUE(sharedKivUserDefaultManager()->isLevelEnded);
        EXPECT_TRUE(manager()->isGameover) << "the fresh level manager starts ended";
        // Calls the button's handler directly, so the refusal is shown to lie in the handler and
        // not in the button being covered by the fade.
        game->onPausePressed(nullptr);
        EXPECT_EQ(childrenOfType<PauseLayer>(), 0);
        EXPECT_EQ(builds, 1);
        EXPECT_EQ(handed.score, 250);
        EXPECT_EQ(handed.stars, k.stars);
        EXPECT_EQ(handed.level, k.level);
        // Together with the 0.1 s below this brackets the fade: still running at 0.45 s, over by
        // 0.55 s.
        stepSeconds(0.45f);
        EXPECT_TRUE(Director::getInstance()->isInTransition()) << "a fade of half a second";
        stepSeconds(0.1f);
        EXPECT_TRUE(standInOnStage(Screen::Count));
        Director::getInstance()->reset();
        LevelManager::purgeLevelManager();
    }
}

// Won or lost, the board stays drawn as it was through the fade: the shooter and the balls on
// the layer, and the score showing its final value though its count-up was under way. Once the
// game scene has left, the level manager lets go of the board.
TEST_F(GameLayerTest, theEndedBoardStaysAsItWasThroughTheFadeWithTheFinalScore)
{
    SceneFlow::setFactory(Screen::LevelWon, [](const ScreenArgs&) { return standIn(Screen::Count); });
    SceneFlow::setFactory(Screen::LevelFailed, [](const ScreenArgs&) { return standIn(Screen::Count); });
    for (int status : {LevelManager::GameOver, LevelManager::LevelFinished}) {
        SCOPED_TRACE(status);
        startGame(7);
        step(30);
        // At that rate 900 points take 450 frames, 7.5 seconds, so the count-up is far from done
        // when the level ends one frame later.
        game->addScore(900);  // counts up by 2 a frame
        step();
        ASSERT_LT(game->scoreDisplay()->getDisplayedNumber(), 900);
        Shooter* shooter = manager()->shooter;
        ASSERT_NE(shooter, nullptr);
        // Taken before the end and compared with at least, since the end may add nodes but must
        // not take any off the board.
        const std::size_t nodes = game->getChildrenCount();
        manager()->gameStatus = status;
        step();
        ASSERT_TRUE(Director::getInstance()->isInTransition());
        EXPECT_EQ(shooter->getParent(), game);
        EXPECT_EQ(manager()->shooter, shooter);
        EXPECT_GE(game->getChildrenCount(), nodes);
        EXPECT_EQ(game->scoreDisplay()->getDisplayedNumber(), 900);
        // The extra reference keeps the number valid after the scene is gone. It is paired with
        // the release() below, and score must not be used after that.
        game->scoreDisplay()->retain();  // looked at once the scene has gone
        KivNumber* score = game->scoreDisplay();
        stepSeconds(0.2f);  // the outgoing half of the fade
        EXPECT_EQ(shooter->getParent(), game);
        EXPECT_EQ(score->getDisplayedNumber(), 900);
        // Brings the total to 0.6 s, past the half-second fade, so the game scene has left the
        // stage.
        stepSeconds(0.4f);
        score->release();
        EXPECT_TRUE(standInOnStage(Screen::Count));
        EXPECT_EQ(manager()->shooter, nullptr) << "let go once the game scene left";
        EXPECT_TRUE(manager()->isGameover) << "the fresh level manager starts ended";
        Director::getInstance()->reset();
        LevelManager::purgeLevelManager();
    }
}

// Pop-ups, bursts, waves and halos that reach the top bar go under it: once the bar's picture is
// drawn, nothing of them is drawn over its rectangle, so the score and the level stay readable.
TEST_F(GameLayerTest, effectsThatReachTheTopBarGoUnderIt)
{
    const std::vector<std::string> effects = {"jkladdbg.png", "jkladd50bg.png", "dyslowballseffect.png", "ydballeffectbg.png",
                                              "ydbomb_1.png", "ydbomb_2.png", "ydbomb_3.png"};
    // Each effect gets a frame of its own, because the drawn quads are told apart by texture and
    // by nothing else. The bar's texture must not be one of these.
    for (const std::string& name : effects) addFrame(name, 40, 40);
    addFrame("jkltopmenubg.png", 1280, 110);
    startGame();
    step(30);
    const Vec2 onTheScore(250, 676), onTheLevel(950, 660);
    game->PlayExplosion(onTheScore);
    game->displayHaloBlue(onTheLevel);
    game->displayExplodeWave(Vec2(640, 560));
    manager()->matcher.showClearBallScore(5, onTheLevel);
    manager()->matcher.showClearBallScore(3, Vec2(500, 600));  // rises into the bar
    // Gives the waves time to grow and the lower pop-up time to rise, so that they really meet the
    // bar when the frame is drawn.
    step(12);

    auto textureOf = [](const std::string& frame) { return SpriteFrameCache::getInstance()->spriteFrameByName(frame)->texture(); };
    std::set<const Texture2D*> effectTextures;
    for (const std::string& name : effects) effectTextures.insert(textureOf(name));
    RecordingRenderer r;
    r.beginFrame();
    // Visiting the scene with the recorder lists the quads in drawing order, so a later place in
    // the list means drawn on top.
    scene->visit(r, AffineTransform::identity());
    const Texture2D* bar = textureOf("jkltopmenubg.png");
    auto bounds = [](const QuadCommand& q) {
        // The smallest upright rectangle around the four corners. A turned quad gets a box
        // somewhat larger than itself, which makes the test stricter, not looser.
        Vec2 c[4];
        q.corners(c);
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const Vec2& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    };
    const auto barQuad = std::find_if(r.quads.begin(), r.quads.end(), [bar](const QuadCommand& q) { return q.texture == bar; });
    ASSERT_NE(barQuad, r.quads.end());
    const Rect barRect = bounds(*barQuad);
    int under = 0, over = 0;
    // Sorts the effect quads that touch the bar by their place before or after it in the list.
    // Those that miss the bar are not counted, whatever their order.
    for (auto q = r.quads.begin(); q != r.quads.end(); ++q)
        if (effectTextures.count(q->texture) && bounds(*q).intersects(barRect)) ++(q < barQuad ? under : over);
    // Keeps the second check from passing emptily: with no effect at the bar, nothing could be
    // drawn over it either.
    EXPECT_GE(under, 3) << "the fixture's effects reach the bar";
    EXPECT_EQ(over, 0);
}

// The timer started by an explosion acts on whatever explosionSprite points to when it fires, not
// on the picture it was started for. The first timer therefore takes away the second picture, and
// the first one stays.
TEST_F(GameLayerTest, twoExplosionsWithinSevenTenthsHideTheSecondAndKeepTheFirstOnItsLastFrame)
{
    startGame();
    game->PlayExplosion(Vec2(300, 300));
    Sprite* first = game->explosionSprite;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getZOrder(), 602);
    EXPECT_GE(first->getScale(), 3.0f);
    EXPECT_LT(first->getScale(), 6.0f);
    auto frame = [](int k) { return SpriteFrameCache::getInstance()->spriteFrameByName(numbered("ydbomb_%d.png", k)); };
    EXPECT_EQ(first->displayFrame(), frame(1));
    step(15);  // 0.25 s: the third frame
    EXPECT_EQ(first->displayFrame(), frame(3));
    step(3);
    // 18 frames, 0.3 s, after the first, so the first timer is still running and explosionSprite
    // now points to the new picture.
    game->PlayExplosion(Vec2(600, 300));
    Sprite* second = game->explosionSprite;
    ASSERT_NE(second, first);
    stepSeconds(0.45f);  // 0.75 s after the first
    EXPECT_EQ(first->getParent(), game);
    EXPECT_TRUE(first->isVisible());
    // The animation has run out and holds its sixth and last frame.
    EXPECT_EQ(first->displayFrame(), frame(6));
    EXPECT_EQ(game->explosionSprite, nullptr) << "the second picture is gone";
    // This reaches 1.25 s, past the second timer, which is due at about 0.3 + 0.7 = 1.0 s. It has
    // to cope with explosionSprite being null.
    stepSeconds(0.5f);  // the second explosion's own timer finds nothing left to hide
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(effectsPlayed("sound/ydbombsnd.mp3"), 2);
}

TEST_F(GameLayerTest, shakeRunsFiveRoundsAndEndsAtRest)
{
    startGame();
    game->shakeScreen(10);
    // One round takes three frames, 0.05 s, so the whole shake lasts a quarter of a second. The
    // last round goes back to the origin; without it the layer would stay shifted.
    const Vec2 expected[] = {{10, 0}, {-10, 0}, {0, 10}, {0, -10}, {0, 0}};
    for (const Vec2& e : expected) {
        step(3);
        EXPECT_NEAR(game->getPositionX(), e.x, 1e-3);
        EXPECT_NEAR(game->getPositionY(), e.y, 1e-3);
    }
    stepSeconds(1.0f);
    EXPECT_EQ(game->getPosition(), Vec2(0, 0));
    EXPECT_EQ(game->numberOfRunningActions(), 0u);
}

TEST_F(GameLayerTest, comboBonusIsFiftyPointsWhateverTheCount)
{
    startGame();
    const std::size_t before = game->getChildrenCount();
    for (int combos : {0, 1, 7}) {
        int score = game->currentScore;
        game->displayCombos(combos);
        EXPECT_EQ(game->currentScore, score + 50) << combos;
    }
    EXPECT_EQ(game->scoreDisplay()->getCurrentNumber(), 150);
    // Each of the three calls adds one picture to the layer, even for a count of 0.
    EXPECT_EQ(game->getChildrenCount(), before + 3);
    stepSeconds(2.5f);  // the bonus pictures have floated away
    EXPECT_EQ(game->getChildrenCount(), before);
    // getCurrentNumber() above already gave the full score, while the displayed number lags
    // behind: 150 points at 2 a frame take 75 frames, well within the 2.5 seconds.
    EXPECT_EQ(game->scoreDisplay()->getDisplayedNumber(), 150);
}

TEST_F(GameLayerTest, waveAndHaloPicturesLeaveWhenTheirScaleEnds)
{
    startGame();
    const std::size_t before = game->getChildrenCount();
    game->displayExplodeWave(Vec2(200, 200));
    game->displayHaloBlue(Vec2(400, 200));
    EXPECT_EQ(game->getChildrenCount(), before + 2);
    // Falls between the two ends: the halo is gone and the wave still there, so the two can't have
    // been swapped.
    stepSeconds(0.6f);
    EXPECT_EQ(game->getChildrenCount(), before + 1) << "the halo shrinks in 0.5 s";
    stepSeconds(1.0f);
    EXPECT_EQ(game->getChildrenCount(), before);
}

TEST_F(GameLayerTest, progressBarShowsTheEmittedShareClamped)
{
    startGame();
    ProgressView* bar = game->progressView;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getForegroundSprite(), nullptr);
    // The width is the cropped part of the bar's picture. A share of 0.25 shows a quarter of
    // kBarWidth; 1.5 and -0.2 are held at the full width and at 0, so the crop can't run outside
    // the picture.
    const struct {
        float fraction, width;
    } cases[] = {{0, 0}, {0.25f, kBarWidth / 4.0f}, {1, kBarWidth}, {1.5f, kBarWidth}, {-0.2f, 0}};
    for (const auto& k : cases) {
        game->updateProgressInfo(k.fraction);
        EXPECT_FLOAT_EQ(bar->getForegroundSprite()->getTextureRect().size.width, k.width) << k.fraction;
    }
}

TEST_F(GameLayerTest, eachThemePlaysItsOwnTrackOnlyWhenNotAlreadyPlaying)
{
    for (int theme = 1; theme <= 4; ++theme) {
        audio->clearCalls();
        // Themes are ten levels apart, so theme 3 starts at level 10 * 2 + 1 = 21.
        startGame(10 * (theme - 1) + 1, theme);
        EXPECT_EQ(audio->musicFile(), numbered("sound/gameplaysnd%d.mp3", theme));
        EXPECT_TRUE(audio->musicLoops());
        // The recorded value is the theme plus one, 2 to 5 for the four themes, which keeps it
        // apart from the 0 that stands there when no theme track is recorded.
        EXPECT_EQ(sharedKivUserDefaultManager()->currentMusic, theme + 1);
        // The next level of the same theme keeps the track going.
        audio->clearCalls();
        LevelManager::purgeLevelManager();
        startGame(10 * (theme - 1) + 2, theme);
        EXPECT_EQ(musicStarts(), 0);
        LevelManager::purgeLevelManager();
    }
    sharedKivUserDefaultManager()->musicOn = false;
    // With the record cleared, the level would start its track if the music were on, so the
    // missing start below is due to the setting alone.
    sharedKivUserDefaultManager()->currentMusic = 0;
    audio->clearCalls();
    startGame(1, 1);
    EXPECT_EQ(musicStarts(), 0);
    EXPECT_EQ(sharedKivUserDefaultManager()->currentMusic, 0);
    EXPECT_EQ(audio->musicFile(), "sound/gameplaysnd4.mp3") << "the old track is left alone";
}

TEST_F(GameLayerTest, everyOverlayShowsTheBannerAndAboutFourInFiveAskForTheOfferWall)
{
    startGame();
    // Forgets the calls made while the level was built, so the counts below belong to the
    // overlays.
    host.calls.clear();
    const int builds = 400;
    for (int i = 0; i < builds; ++i) ASSERT_NE(PauseLayer::create(), nullptr);
    EXPECT_EQ(host.count("showBanner"), builds);
    const int walls = host.count("showOfferWall");
    // 400 * 81 / 100 is 324, so anything from 285 to 363 passes. For independent draws at 81
    // percent the standard deviation is about 8, which makes the margin of 40 roughly five of them
    // and a chance failure very rare.
    EXPECT_GT(walls, builds * 81 / 100 - 40);
    EXPECT_LT(walls, builds * 81 / 100 + 40);
}

TEST_F(GameLayerTest, levelPictureIsTheLevelsOwnWithinItsThemeOverTheThemeBackground)
{
    // The number in the picture's name is the level less ten for each earlier theme: 23 in theme 3
    // gives 3, and 10 in theme 1 gives 10, not 0. Theme 4 runs on past ten, so 41 gives 11.
    const struct {
        int level, theme;
        const char* picture;
    } cases[] = {{1, 1, "jklmaps/jklmap1lvl1.png"},
                 {10, 1, "jklmaps/jklmap1lvl10.png"},
                 {23, 3, "jklmaps/jklmap3lvl3.png"},
                 {41, 4, "jklmaps/jklmap4lvl11.png"}};
    // Each theme's background gets a width of its own, 41 to 44, so the size alone tells which
    // file was loaded. The level pictures do the same with 100 plus the level.
    for (int t = 1; t <= 4; ++t) writePNG(numbered("jklmaps/jklmap%d.jpg", t), 40 + t, 30);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.picture);
        writePNG(k.picture, 100 + k.level, 50);
        startGame(k.level, k.theme);
        Sprite* picture = nullptr;
        Sprite* background = nullptr;
        for (Node* n : game->getChildren()) {
            if (n->getZOrder() == -1) picture = dynamic_cast<Sprite*>(n);
            if (n->getZOrder() == -2) background = dynamic_cast<Sprite*>(n);
        }
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(background, nullptr);
        // The level picture differs in size from the background, and so the two stay separate
        // sprites, one above the other.
        EXPECT_EQ(picture->getContentSize(), Size(float(100 + k.level), 50));
        EXPECT_EQ(background->getContentSize(), Size(float(40 + k.theme), 30));
        EXPECT_FLOAT_EQ(picture->getScaleX(), 4.0f / 3);
        EXPECT_EQ(picture->getPosition(), Vec2(640, 360));
        LevelManager::purgeLevelManager();
        Director::getInstance()->reset();
        LevelManager::purgeLevelManager();
    }
}

// A game started straight away loads the menus' sheets for the screens after it, but keeps no
// pixels of them while it plays; a menu gets them back from the files.
TEST_F(GameLayerTest, directStartKeepsNoPixelsOfTheMenuSheets)
{
    auto sheet = [this](const std::string& name, int w, int h) {
        writeSheet(name + ".plist", name + ".png", name + "-frame.png", w, h);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist");
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name + "-frame.png");
        return f ? f->texture() : nullptr;
    };
    // The references keep the textures alive, so they can still be asked about their pixels after
    // the start has dealt with the sheets.
    RefPtr<Texture2D> main(sheet("jklmainpage", 8, 4)), themes(sheet("jklthemebg", 4, 8)), marbles(sheet("jklmarbles", 4, 4));
    ASSERT_TRUE(main && themes && marbles);
    EXPECT_TRUE(main->hasPixels());
    // The returned scene is not put on stage; what counts is what building it does to the sheets.
    GameLayer::sceneForLevel(3);
    EXPECT_FALSE(main->hasPixels());
    EXPECT_FALSE(themes->hasPixels());
    // The marbles are drawn during play, so their sheet keeps its pixels, unlike the two menu
    // sheets.
    EXPECT_TRUE(marbles->hasPixels());
    EXPECT_TRUE(themes->reloadPixels());
    // The sheet is 4 by 8 pixels with four bytes each, 128 bytes in all.
    EXPECT_EQ(themes->pixels().size(), 4u * 8 * 4);
}

TEST_F(GameLayerTest, aLevelPictureTheSizeOfItsThemeBackgroundIsComposedOverItIntoOneOpaquePicture)
{
    // Background: opaque blue. Level picture: clear on the left, red on the right, one half-clear green.
    auto write = [this](const std::string& name, auto colourAt) {
        // Writes a 4 by 2 picture, 16 bytes to a row. The bytes are PNG whatever the name ends in,
        // so the .jpg background relies on the loader going by content. The ASSERT inside leaves
        // just this lambda, not the test.
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                for (uint8_t v : colourAt(x, y)) rgba.push_back(v);
        const std::string path = dir + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_NE(stbi_write_png(path.c_str(), 4, 2, 4, rgba.data(), 16), 0);
    };
    using Px = std::array<uint8_t, 4>;
    write("jklmaps/jklmap1.jpg", [](int, int) { return Px{0, 0, 255, 255}; });
    // The clear pixels carry a grey of 9, so a composition that ignored alpha would show it
    // instead of the blue.
    write("jklmaps/jklmap1lvl3.png", [](int x, int y) {
        if (x == 3 && y == 1) return Px{0, 255, 0, 128};
        return x < 2 ? Px{9, 9, 9, 0} : Px{255, 0, 0, 255};
    });
    startGame(3, 1);
    Sprite* board = nullptr;
    for (Node* n : game->getChildren()) {
        EXPECT_NE(n->getZOrder(), -2) << "no separate background";
        if (n->getZOrder() == -1) board = dynamic_cast<Sprite*>(n);
    }
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getTexture(), nullptr);
    // The composed picture is opaque, so it replaces what lies beneath without mixing. Any alpha
    // left below 255 would not be blended with this setting.
    EXPECT_EQ(board->getBlendFunc(), (BlendFunc{BlendFunc::ONE, BlendFunc::ZERO}));
    EXPECT_FLOAT_EQ(board->getScale(), 4.0f / 3);
    // A reference into the texture's own storage, valid only while this board's texture keeps its
    // pixels.
    const std::vector<uint8_t>& px = board->getTexture()->pixels();
    // A pixel's first byte is at (y * 4 + x) * 4, so (3, 1) starts at byte 28 of 32.
    auto at = [&](int x, int y) { return Px{px[(y * 4 + x) * 4], px[(y * 4 + x) * 4 + 1], px[(y * 4 + x) * 4 + 2], px[(y * 4 + x) * 4 + 3]}; };
    EXPECT_EQ(at(0, 0), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(1, 1), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(2, 0), (Px{255, 0, 0, 255}));
    // Green at alpha 128 over blue: green is 255 * 128 / 255 = 128, and blue keeps 255 * 127 / 255
    // = 127.
    EXPECT_EQ(at(3, 1), (Px{0, 128, 127, 255}));
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("jklmaps/jklmap1lvl3.png"), nullptr)
        << "the level's own picture is not kept";

    // The theme background stays in the cache without its pixels; a retry reads them again.
    const std::vector<uint8_t> composed = px;
    Texture2D* theme = TextureCache::getInstance()->textureForKey("jklmaps/jklmap1.jpg");
    ASSERT_NE(theme, nullptr);
    EXPECT_FALSE(theme->hasPixels());
    // From here on the copy in composed is used, since px refers to the texture of the scene being
    // taken down.
    LevelManager::purgeLevelManager();
    Director::getInstance()->reset();
    LevelManager::purgeLevelManager();
    startGame(3, 1);
    Sprite* again = nullptr;
    for (Node* n : game->getChildren())
        if (n->getZOrder() == -1) again = dynamic_cast<Sprite*>(n);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->getTexture(), nullptr);
    // Equal bytes show that the background's pixels were read again for the second start;
    // composing over a background without them could not give the same blue.
    EXPECT_EQ(again->getTexture()->pixels(), composed);
}
