// The game scene's share of the records and the danger cue: shots and time in play counted while
// playing (pauses not), handed to the profile at the level's end; the cue starts at its distance
// from the hole on a level left to roll, and stops once the chain is driven back.
#include "Classes/scenes/DangerCue.h"
#include "Classes/shooting/Shooter.h"
#include "Classes/ui/ProgressView.h"
#include "game/scenes/GameSceneFixture.h"

#include "engine/input/TouchDispatcher.h"

using namespace engine;

namespace {

// Plays a real level frame by frame and compares the scene's own counters with the profile, and
// the cue with the chain's distance to the hole. The red bar and glow pictures are added before
// startGame(), so they are there when the scene is built.
class PlayRecordsTest : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        writePNG("jklprossbg3.png", kBarWidth, 20);
        addFrame("dangerglow.png", 160, 160);
        startGame();
    }
    bool waitUntilReady()
    {
        Shooter* shooter = manager()->shooter;
        // Waits at most 20 seconds of play at 60 frames a second. A missing shooter ends the wait
        // at once and gives false.
        for (int f = 0; f < 60 * 20 && shooter && !shooter->canShoot; ++f) step();
        return shooter && shooter->canShoot;
    }
    // Goes straight to the keypad dispatcher instead of the input queue, so the shot is handled
    // within the call.
    static bool fire() { return Director::getInstance()->getKeypadDispatcher()->dispatchControl(Control::Fire, true); }
    // The texture's key holds the picture's file name, which tells the tests which colour the bar
    // shows.
    const std::string& barFile() const { return game->progressView->getForegroundSprite()->getTexture()->key(); }
};

TEST_F(PlayRecordsTest, shotsAndTimeInPlayAreCountedAndPausesAreNot)
{
    ASSERT_TRUE(waitUntilReady());
    const float before = game->levelSeconds();
    for (int shot = 0; shot < 3; ++shot) {
        // The shooter has to be ready again before each shot, or a press could go uncounted and
        // the total would fall short of 3.
        ASSERT_TRUE(waitUntilReady());
        fire();
        step();
    }
    EXPECT_EQ(game->tally().ballsFired, 3);
    const float played = game->levelSeconds();
    game->onPausePressed(nullptr);
    stepSeconds(2);
    EXPECT_FLOAT_EQ(game->levelSeconds(), played) << "paused time is not play";
    game->resumeGame();
    stepSeconds(1);
    EXPECT_NEAR(game->levelSeconds() - played, 1.0f, 2 * kDt);
    EXPECT_GT(played, before);

    // Cut to whole seconds, as the profile stores them, and read before keepRecords() hands the
    // tally over.
    const int seconds = int(game->levelSeconds());
    game->keepRecords();
    const PlayRecords r = sharedKivUserDefaultManager()->records();
    EXPECT_EQ(r.ballsFired, 3);
    EXPECT_EQ(r.secondsPlayed, seconds);
    EXPECT_EQ(game->tally().ballsFired, 0) << "counting starts afresh";
}

TEST_F(PlayRecordsTest, theDangerCueStartsAtItsDistanceAndStopsWhenTheChainIsDrivenBack)
{
    ASSERT_EQ(barFile().find("jklprossbg2.png") != std::string::npos, true);
    DangerCue* cue = game->dangerCue;
    // The large first value of placesBefore stands for a chain that is still far away.
    ASSERT_NE(cue, nullptr);
    // The places the frame starts with, which the scene's update sees.
    float places = manager()->ballPlacesToHole(), placesBefore = 1e9f;
    int frames = 0;
    for (; frames < 60 * 120 && !cue->isOn() && manager()->gameStatus == LevelManager::Playing; ++frames) {
        // Both distances are taken before the step. When the cue comes on, places is what that
        // frame started with and placesBefore what the one before it had, so the two checks below
        // pin the start to the first frame within kStartPlaces.
        placesBefore = places;
        places = manager()->ballPlacesToHole();
        step();
    }
    ASSERT_TRUE(cue->isOn()) << "after " << frames << " frames the front is " << places << " places from the hole";
    EXPECT_GT(frames, 60 * 10) << "not before the chain has come near";
    EXPECT_LE(places, DangerCue::kStartPlaces);
    EXPECT_GT(placesBefore, DangerCue::kStartPlaces) << "it starts at the stated distance, not later";
    EXPECT_NE(barFile().find("jklprossbg3.png"), std::string::npos) << "the bar turns red";
    EXPECT_EQ(effectsPlayed(DangerCue::kSound), 1);
    // Long enough for kWarningPulses pulses at the slowest rate, and pulses only get shorter as
    // the chain comes nearer. The extra 0.1 seconds allows for frame rounding.
    stepSeconds(DangerCue::kSlowPulse * DangerCue::kWarningPulses + 0.1f);
    EXPECT_GE(effectsPlayed(DangerCue::kSound), 2) << "the warning repeats";

    // What a backward ball shot into the chain sets off: the chain runs back.
    manager()->motion.backwardSteps = ChainMotion::kBackwardRun;
    for (int f = 0; f < 60 * 10 && manager()->ballPlacesToHole() <= DangerCue::kStartPlaces; ++f) step();
    // One more frame, so that the scene's update sees the new distance and can switch the cue off.
    step();
    EXPECT_FALSE(cue->isOn());
    EXPECT_NE(barFile().find("jklprossbg2.png"), std::string::npos);
    const int warnings = effectsPlayed(DangerCue::kSound);
    stepSeconds(1);
    // Without this check an unchanged count would prove little, since the chain might have rolled
    // back into range meanwhile.
    ASSERT_GT(manager()->ballPlacesToHole(), DangerCue::kStartPlaces) << "still driven back";
    EXPECT_EQ(effectsPlayed(DangerCue::kSound), warnings) << "the warning has stopped";
}

TEST(DangerCuePulse, FasterAsTheFrontNearsTheHole)
{
    // Half the starting distance gives the mean of the two periods. Outside the range the period
    // is held: -3 places gives the fast one and 20 the slow one.
    const struct {
        float places, period;
    } cases[] = {{DangerCue::kStartPlaces, DangerCue::kSlowPulse}, {0, DangerCue::kFastPulse}, {-3, DangerCue::kFastPulse},
                 {DangerCue::kStartPlaces / 2, (DangerCue::kSlowPulse + DangerCue::kFastPulse) / 2}, {20, DangerCue::kSlowPulse}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(DangerCue::pulsePeriod(c.places), c.period) << c.places;
}

} // namespace
