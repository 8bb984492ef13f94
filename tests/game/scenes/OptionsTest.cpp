// The options screen through the real dispatcher: the sliders (tap, drag, keys), the difficulty
// and symbol buttons act on the store and the sound mixer at once and persist; reset progress asks
// first and then leaves a fresh profile in a rewritten settings file; the screen pushed over a
// paused level leads back to it.
#include "Classes/chain/Ball.h"
#include "Classes/scenes/LayerOptions.h"
#include "Classes/scenes/LayerWelcome.h"
#include "Classes/scenes/PauseLayer.h"
#include "Classes/ui/Slider.h"
#include "game/scenes/MenuScreensFixture.h"
#include "game/support/RecordingHostBridge.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
using Kind = engine::NullAudioBackend::Call::Kind;

namespace {

// Opens the screen for a test and taps at fixed stage positions. Results are read back from three
// places: the shared profile, the calls recorded by the audio backend, and the settings file. A
// test that claims something is stored goes through reloaded(), because the profile in memory
// would show the value whether or not it had been written.
class OptionsTest : public MenuScreensFixture {
protected:
    void SetUp() override
    {
        MenuScreensFixture::SetUp();
        // The sizes matter as much as the names: button and slider pictures decide which taps hit,
        // so the positions further down fit these numbers.
        const struct {
            const char* name;
            int w, h;
        } frames[] = {{"opttitle.png", 300, 90},  {"optboard.png", 1000, 500}, {"opttrack.png", 400, 40},
                      {"optfill.png", 380, 18},   {"optknob1.png", 52, 52},    {"optknob2.png", 52, 52},
                      {"optreset1.png", 300, 64}, {"optreset2.png", 300, 64},  {"optconfirm.png", 620, 300},
                      {"optyes1.png", 170, 64},   {"optyes2.png", 170, 64},    {"optno1.png", 170, 64},
                      {"optno2.png", 170, 64},    {"optgear1.png", 76, 76},    {"optgear2.png", 76, 76},
                      {"opton1.png", 130, 62},    {"opton2.png", 130, 62},     {"optoff1.png", 130, 62},
                      {"optoff2.png", 130, 62}};
        for (const auto& f : frames) addFrame(f.name, f.w, f.h);
        for (const char* label : {"optmusic.png", "opteffects.png", "optdifficulty.png", "optsymbols.png", "optfullscreen.png"})
            addFrame(label, 200, 40);
        // Builds four names per difficulty, for example optrelaxed1.png, optrelaxed2.png,
        // optrelaxedon1.png and optrelaxedon2.png.
        for (const char* d : {"optrelaxed", "optnormal", "opthard"})
            for (const char* end : {"1.png", "2.png", "on1.png", "on2.png"}) addFrame(std::string(d) + end, 170, 62);
        for (int n = 0; n <= 9; ++n) addFrame(numbered("optnum%d.png", n), 18, 32);
    }

    void TearDown() override
    {
        Ball::showSymbols(true);  // the switch is process-wide: the next test starts with the default
        MenuScreensFixture::TearDown();
    }

    // Opens a fresh screen and returns its layer. show() clears the stage first, so a pointer from
    // an earlier call must not be used again. On failure the result is null and the test goes on,
    // which is why callers assert it before use.
    LayerOptions* options()
    {
        show(Screen::Options);
        auto* o = layerOnStage<LayerOptions>();
        EXPECT_NE(o, nullptr);
        return o;
    }
    // The profile as the next run reads it from the file.
    KivUserDefaultManager* reloaded() const
    {
        // The order matters: the profile and the store under it are both dropped, then the path is
        // set before the profile is asked for again, so its values can only come from the file.
        // Profile pointers fetched earlier must not be used after this.
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setFilePath(dir + "/UserDefault.xml");
        return sharedKivUserDefaultManager();
    }
    float lastVolume(Kind kind) const
    {
        // The last matching call wins, and -1, which is no valid volume, means the mixer was not
        // called since the log was last cleared.
        float v = -1;
        for (const auto& c : audio->calls())
            if (c.kind == kind) v = c.volume;
        return v;
    }
    static void key(Control c)
    {
        InputQueue* input = Director::getInstance()->getInputQueue();
        // Press and release are both handed over before the one step, so a call stands for a
        // single short key press.
        input->controlPressed(c);
        input->controlReleased(c);
        step();
    }
    // Moves the focus ring with Up until it is on `target` (false when it never gets there).
    static bool focusOn(Node* target)
    {
        // The focus is checked before each press, so a target that already has it costs no key.
        // The limit of 12 keeps an unreachable target from looping forever.
        for (int i = 0; i < 12; ++i) {
            if (Director::getInstance()->focusedTarget() == target) return true;
            key(Control::Up);
        }
        return Director::getInstance()->focusedTarget() == target;
    }
    // The whole settings file as text. A file that cannot be opened gives an empty string, so a
    // search that expects to find nothing proves something only once the file is known to exist.
    std::string settingsText() const
    {
        std::ifstream in(dir + "/UserDefault.xml");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The sliders' grooves: 380 pixels of travel centred on x 720.
    static constexpr float kSliderLeft = 530, kSliderRight = 910, kMusicY = 540, kEffectsY = 465;
    // Button positions on the stage. kYes and kNo count only while the reset dialog is open.
    static constexpr Vec2 kRelaxed{570, 390}, kHard{950, 390}, kSymbols{570, 315}, kFullscreen{570, 240};
    static constexpr Vec2 kReset{890, 150}, kYes{530, 290}, kNo{750, 290}, kBack{640, 50};
};

TEST_F(OptionsTest, slidersSetTheVolumeWhereTheyAreTouchedAndStoreIt)
{
    LayerOptions* o = options();
    ASSERT_NE(o, nullptr);
    // The volume is the touched share of the 380-pixel groove: 190 / 380 gives 50, 38 / 380 gives
    // 10 and 95 / 380 gives 25. The last case lies 8 pixels past the right end and is held at 100.
    const struct {
        float y;
        float x;
        int volume;
        Kind mixer;
    } cases[] = {
        {kMusicY, kSliderLeft + 190, 50, Kind::SetMusicVolume},   {kMusicY, kSliderLeft + 38, 10, Kind::SetMusicVolume},
        {kEffectsY, kSliderLeft + 95, 25, Kind::SetEffectsVolume}, {kEffectsY, kSliderRight + 8, 100, Kind::SetEffectsVolume},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        // Cleared for each case, so lastVolume() can only find what this tap sent to the mixer.
        audio->clearCalls();
        tap(Vec2(c.x, c.y));
        const KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        EXPECT_EQ(c.y == kMusicY ? profile->musicVolume() : profile->effectsVolume(), c.volume);
        EXPECT_FLOAT_EQ(lastVolume(c.mixer), float(c.volume) / 100) << "the mixer follows at once";
        EXPECT_EQ((c.y == kMusicY ? o->musicSlider() : o->effectsSlider())->value(), c.volume);
    }
    // The music was set to 50 and then to 10, so the later value is expected. reloaded() also
    // replaces the shared profile, so the effects volume on the next line comes from the file too.
    EXPECT_EQ(reloaded()->musicVolume(), 10) << "volumes persist across a restart";
    EXPECT_EQ(sharedKivUserDefaultManager()->effectsVolume(), 100);
}

TEST_F(OptionsTest, aChangedEffectsVolumePlaysItsSampleOnceWhenTheTouchEnds)
{
    ASSERT_NE(options(), nullptr);
    audio->clearCalls();
    // The finger passes through several volumes between 50 and 25. A sample played on every move
    // would be counted more than once below.
    drag(Vec2(kSliderLeft + 190, kEffectsY), Vec2(kSliderLeft + 95, kEffectsY), 5);
    EXPECT_EQ(sharedKivUserDefaultManager()->effectsVolume(), 25);
    EXPECT_EQ(effectsPlayed("sound/ydcombosnd.mp3"), 1);
}

TEST_F(OptionsTest, volumeZeroIsTheWelcomeSwitchOffAndTheSwitchBringsTheLastVolumeBack)
{
    ASSERT_NE(options(), nullptr);
    // 114 / 380 gives 30, a value that is neither the full volume nor zero, so its return further
    // down shows that it was remembered.
    tap(Vec2(kSliderLeft + 114, kMusicY));  // 30
    audio->clearCalls();
    // Ten pixels left of the groove is held at 0 and still counts as a touch of the slider.
    tap(Vec2(kSliderLeft - 10, kMusicY));   // 0
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    EXPECT_FALSE(profile->musicOn);
    EXPECT_EQ(profile->musicVolume(), 0);
    EXPECT_EQ(musicCalls(Kind::StopMusic), 1);
    EXPECT_FLOAT_EQ(lastVolume(Kind::SetMusicVolume), 0);

    profile->saveSoundSetting(profile->soundEffectOn, true);  // what the welcome switch does
    EXPECT_EQ(profile->musicVolume(), 30);
    EXPECT_FLOAT_EQ(lastVolume(Kind::SetMusicVolume), 0.3f);

    // Drops the calls caused by the switch, so the one PlayMusic expected below must come from the
    // two taps, which go from 30 to 0 and then to 50.
    audio->clearCalls();
    tap(Vec2(kSliderLeft - 10, kMusicY));
    tap(Vec2(kSliderLeft + 190, kMusicY));
    EXPECT_EQ(musicCalls(Kind::PlayMusic, "sound/bgsnd.mp3"), 1) << "from 0 up the menu music starts again";
}

TEST_F(OptionsTest, keysStepTheFocusedSliderAndAPressOnItChangesNothing)
{
    LayerOptions* o = options();
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(focusOn(o->musicSlider()));
    key(Control::Left);
    key(Control::Left);
    // One key press moves the slider by 10, so two to the left lead from 100 to 80.
    EXPECT_EQ(sharedKivUserDefaultManager()->musicVolume(), 80);
    key(Control::Right);
    EXPECT_EQ(sharedKivUserDefaultManager()->musicVolume(), 90);
    key(Control::Accept);
    // A press on a focused item is carried out as a tap on its centre in the next frame, hence the
    // extra step. Taken as a touch, it would set the slider to 50.
    step();
    EXPECT_EQ(sharedKivUserDefaultManager()->musicVolume(), 90) << "not the middle of the groove";
    // Tries the way up first. If that fails, the comma expression presses Down once and searches
    // again before the assertion gives up.
    ASSERT_TRUE(focusOn(o->effectsSlider()) || (key(Control::Down), focusOn(o->effectsSlider())));
    // Twelve steps of 10 are more than the whole range, so the last presses also check that the
    // volume stops at 0. Reaching 0 by key must turn the effects off just as a touch does.
    for (int i = 0; i < 12; ++i) key(Control::Left);
    EXPECT_EQ(sharedKivUserDefaultManager()->effectsVolume(), 0);
    EXPECT_FALSE(sharedKivUserDefaultManager()->soundEffectOn);
}

TEST_F(OptionsTest, difficultyAndSymbolButtonsActByTapAndByKeyAndAreStored)
{
    LayerOptions* o = options();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(sharedKivUserDefaultManager()->difficulty, Difficulty::Normal);
    tap(kRelaxed);
    EXPECT_EQ(sharedKivUserDefaultManager()->difficulty, Difficulty::Relaxed);
    tap(kSymbols);
    EXPECT_FALSE(sharedKivUserDefaultManager()->ballSymbols);
    EXPECT_FALSE(Ball::symbolsShown()) << "the balls follow at once";

    // Hard by the focus ring: the arrows reach the button and Enter presses it.
    Director* d = Director::getInstance();
    // Stops as soon as the button has the focus. After six presses without success the assertion
    // below reports it.
    for (int i = 0; i < 6 && d->focusedTarget() != o->difficultyItem(Difficulty::Hard); ++i) key(Control::Right);
    ASSERT_EQ(d->focusedTarget(), o->difficultyItem(Difficulty::Hard));
    key(Control::Accept);
    step();  // the press taps the button's centre in the next frame
    EXPECT_EQ(sharedKivUserDefaultManager()->difficulty, Difficulty::Hard);

    KivUserDefaultManager* again = reloaded();
    EXPECT_EQ(again->difficulty, Difficulty::Hard);
    EXPECT_FALSE(again->ballSymbols);
}

// A host with a window that can fill the screen, as the desktop's.
class WindowHost final : public HostBridge {
public:
    // Installs itself for its own lifetime and puts the earlier host back at the end, so hosts
    // that overlap must go in the reverse order of their making.
    WindowHost() : previous_(KivBridge::hostBridge()) { KivBridge::setHostBridge(this); }
    ~WindowHost() override { KivBridge::setHostBridge(previous_); }
    void startBanner() override {}
    void showBanner() override {}
    void hideBanner() override {}
    void showOfferWall() override {}
    void showMoreGames(const char*) override {}
    void showMore() override {}
    void showInterstitial() override {}
    void exit() override {}
    void gotoMarket() override {}
    void openUrl() override {}
    void resetBannerPosition(int) override {}
    void shareLevelFile(const char*, const char*) override {}
    void importLevelFile() override {}
    bool hasFullscreen() const override { return true; }
    bool isFullscreen() const override { return full; }
    void setFullscreen(bool on) override { full = on; }
    bool full = false;

private:
    HostBridge* previous_;
};

TEST_F(OptionsTest, fullscreenIsOfferedOnlyWhereTheHostHasIt)
{
    {
        // The inner block ends this host before the desktop one is made. options() runs again
        // under the second host, because the check needs a screen built while that host is in
        // place.
        RecordingHostBridge phone;
        EXPECT_EQ(options()->fullscreenItem(), nullptr) << "no window that fills the screen";
    }
    WindowHost desktop;
    ASSERT_NE(options()->fullscreenItem(), nullptr);
    tap(kFullscreen);
    EXPECT_TRUE(desktop.full);
    tap(kFullscreen);
    EXPECT_FALSE(desktop.full);
}

TEST_F(OptionsTest, resetAsksFirstThenLeavesAFreshProfileInTheRewrittenFile)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Progress of several kinds that the reset must wipe, and an effects volume of 40 as a setting
    // it must keep. It is saved before the screen opens.
    profile->saveStarsNumber(1, 1, 3);
    profile->saveBestScores(1, 2500);
    profile->saveSmallLevel(5);
    profile->addRecords({60, 10, 4, 2, 5});
    profile->saveEffectsVolume(40);
    LayerOptions* o = options();
    ASSERT_NE(o, nullptr);

    tap(kReset);
    ASSERT_NE(o->resetDialog(), nullptr) << "asks first";
    EXPECT_EQ(profile->getStarsNumber(1, 1), 3) << "nothing lost by asking";
    tap(kNo);
    EXPECT_EQ(o->resetDialog(), nullptr);
    EXPECT_EQ(profile->getStarsNumber(1, 1), 3);

    tap(kReset);
    backKey();
    EXPECT_EQ(o->resetDialog(), nullptr) << "the back key closes the dialog, not the screen";
    EXPECT_NE(layerOnStage<LayerOptions>(), nullptr);

    tap(kReset);
    tap(kYes);
    EXPECT_EQ(o->resetDialog(), nullptr);
    // Must come before the text search: settingsText() is empty for a file that is not there, and
    // the search would then pass for the wrong reason.
    ASSERT_TRUE(std::filesystem::is_regular_file(dir + "/UserDefault.xml")) << "rewritten, not deleted";
    EXPECT_EQ(settingsText().find("t_1_l_1"), std::string::npos);
    KivUserDefaultManager* fresh = reloaded();
    EXPECT_EQ(fresh->getStarsNumber(1, 1), 0);
    EXPECT_EQ(fresh->getBestScores(1), 0);
    EXPECT_EQ(fresh->getSmallLevel(), 1);
    EXPECT_EQ(fresh->records().ballsFired, 0);
    EXPECT_EQ(fresh->effectsVolume(), 40) << "the settings stay";
}

TEST_F(OptionsTest, backLeadsToTheWelcomeMenu)
{
    ASSERT_NE(options(), nullptr);
    tap(kBack);
    // This way out changes screens with a fade, which has to finish before the welcome layer can
    // be looked for.
    stepThroughFade();
    EXPECT_NE(layerOnStage<LayerWelcome>(), nullptr);
}

TEST_F(OptionsTest, fromThePausePanelItComesBackToThePausedLevel)
{
    startGame(1, 1);
    game->onPausePressed(nullptr);
    step();
    ASSERT_NE(game->pauseLayer.get(), nullptr);
    tap(Vec2(398, 428));  // the pause panel's options button
    step(2);
    ASSERT_NE(layerOnStage<LayerOptions>(), nullptr);
    // The volume may change in the middle of a level, while the difficulty tapped next must stay
    // as it was.
    tap(Vec2(kSliderLeft + 190, kEffectsY));
    EXPECT_EQ(sharedKivUserDefaultManager()->effectsVolume(), 50);
    tap(kHard);
    EXPECT_EQ(sharedKivUserDefaultManager()->difficulty, Difficulty::Normal) << "the level runs on as it started";
    backKey();
    step(2);
    // Compares with the very scene the level started in, so a level built anew would not pass.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_NE(game->pauseLayer.get(), nullptr) << "still paused";
    EXPECT_EQ(manager()->gameStatus, LevelManager::Paused);
}

} // namespace
