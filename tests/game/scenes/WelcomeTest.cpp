// The welcome menu: the two toggles act at once and are stored, the menu music starts only when it
// is not already the track selected, and the back key walks through the overlays (the more-games
// panel first, then the exit dialog, else it opens the dialog). Overlays that cannot be made are
// not opened.
#include "Classes/scenes/LayerExitGame.h"
#include "Classes/scenes/LayerMoreGames.h"
#include "Classes/scenes/LayerWelcome.h"
#include "game/scenes/MenuScreensFixture.h"

#include <filesystem>

using namespace engine;
using Kind = engine::NullAudioBackend::Call::Kind;

namespace {

// Each test builds the menu from the shared profile, works it by touches, the back key or direct
// callbacks, and reads the result from the layer, the recorded audio calls, the logged host calls
// and the profile. The menu holds its two overlays by pointer, and a null pointer means that the
// overlay is closed.
class WelcomeTest : public MenuScreensFixture {
protected:
    // Can be called repeatedly in one test, each call showing a new menu. The result may be null
    // after a failed expectation, so callers assert it.
    LayerWelcome* welcome()
    {
        show(Screen::Welcome);
        auto* w = layerOnStage<LayerWelcome>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The profile as the next run reads it from the store.
    static KivUserDefaultManager* reloaded()
    {
        // Purging discards the manager with its unsaved values, so pointers to it taken earlier
        // must not be used afterwards. Later calls to sharedKivUserDefaultManager() get the
        // reloaded one.
        KivUserDefaultManager::purgeKivUserDefaultManager();
        return sharedKivUserDefaultManager();
    }
    // The on and off menus of a toggle answer at the same point, so tapping it twice switches
    // there and back.
    static constexpr Vec2 kSound{60, 660}, kMusic{1225, 660}, kMore{1225, 170};
};

TEST_F(WelcomeTest, togglesShowTheSwitchesOnEntry)
{
    for (bool music : {false, true})
        for (bool sound : {false, true}) {
            SCOPED_TRACE(testing::Message() << "music " << music << ", sound " << sound);
            // The order of the arguments is effects first, then music, the reverse of the two
            // loops.
            sharedKivUserDefaultManager()->saveSoundSetting(sound, music);
            LayerWelcome* w = welcome();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->getMusicOnMenu()->isVisible(), music);
            EXPECT_EQ(w->getMusicOffMenu()->isVisible(), !music);
            EXPECT_EQ(w->getSoundOnMenu()->isVisible(), sound);
            EXPECT_EQ(w->getSoundOffMenu()->isVisible(), !sound);
        }
}

TEST_F(WelcomeTest, soundToggleClicksOnlyWhenTurningEffectsOffAndStoresAtOnce)
{
    sharedKivUserDefaultManager()->saveSoundSetting(false, true);
    LayerWelcome* w = welcome();
    ASSERT_NE(w, nullptr);
    audio->clearCalls();

    tap(kSound);  // on, silently
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(w->getSoundOnMenu()->isVisible());
    EXPECT_FALSE(w->getSoundOffMenu()->isVisible());
    EXPECT_TRUE(reloaded()->soundEffectOn);
    // reloaded() has just replaced the manager, so this reads the stored switch and not the value
    // the menu had in memory.
    EXPECT_TRUE(sharedKivUserDefaultManager()->musicOn) << "the music switch is stored unchanged";

    // The click is heard because effects are still on when the tap arrives. In the other direction
    // they are still off, which is why the first tap was silent.
    tap(kSound);  // off, with the click
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(w->getSoundOffMenu()->isVisible());
    EXPECT_FALSE(reloaded()->soundEffectOn);
    EXPECT_TRUE(sharedKivUserDefaultManager()->musicOn);
    EXPECT_EQ(musicCalls(Kind::StopMusic), 0) << "effects only";
}

TEST_F(WelcomeTest, musicToggleStopsTheTrackAtOnceAndRestartsItFromTheBeginning)
{
    sharedKivUserDefaultManager()->saveSoundSetting(false, true);
    LayerWelcome* w = welcome();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(audio->musicFile(), "sound/bgsnd.mp3");
    audio->clearCalls();

    tap(kMusic);
    EXPECT_EQ(audio->musicState(), NullAudioBackend::MusicState::Stopped);
    EXPECT_TRUE(w->getMusicOffMenu()->isVisible());
    EXPECT_FALSE(w->getMusicOnMenu()->isVisible());
    EXPECT_FALSE(reloaded()->musicOn);
    EXPECT_FALSE(sharedKivUserDefaultManager()->soundEffectOn) << "the effects switch is stored unchanged";

    // The marker is cleared by hand, so the 1 expected below can only have been written by the
    // restart.
    sharedKivUserDefaultManager()->currentMusic = 0;
    tap(kMusic);
    EXPECT_EQ(musicCalls(Kind::PlayMusic, "sound/bgsnd.mp3"), 1);
    EXPECT_TRUE(audio->musicLoops());
    EXPECT_EQ(sharedKivUserDefaultManager()->currentMusic, 1);
    EXPECT_TRUE(w->getMusicOnMenu()->isVisible());
    EXPECT_TRUE(reloaded()->musicOn);
}

TEST_F(WelcomeTest, menuMusicStartsOnlyWhenAnotherTrackIsSelected)
{
    // Marker 1 stands for the menu's own track, so that row starts nothing and music already
    // playing is not interrupted. With music off the marker stays at 0, which leaves the track to
    // be started by a later menu.
    const struct {
        bool musicOn;
        int marker;  // currentMusic before the menu is built
        bool starts;
    } cases[] = {{true, 0, true}, {true, 3, true}, {true, 5, true}, {true, 1, false}, {false, 0, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "music " << k.musicOn << ", marker " << k.marker);
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        // Both fields are set without saving, so the menu has to go by the live profile and not by
        // the store.
        profile->musicOn = k.musicOn;
        profile->currentMusic = k.marker;
        audio->clearCalls();
        welcome();
        EXPECT_EQ(musicCalls(Kind::PlayMusic, "sound/bgsnd.mp3"), k.starts ? 1 : 0);
        EXPECT_EQ(profile->currentMusic, k.starts ? 1 : k.marker);
    }
}

TEST_F(WelcomeTest, backKeyOpensTheExitDialogThenClosesIt)
{
    LayerWelcome* w = welcome();
    ASSERT_NE(w, nullptr);
    backKey();
    LayerExitGame* dialog = w->getExitGameLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(linesNaming("host call showOfferWall"), 1);
    EXPECT_EQ(dialog->getParent(), w);
    EXPECT_EQ(dialog->getZOrder(), LayerWelcome::kDialogZ);
    EXPECT_FLOAT_EQ(dialog->getScaleX(), 1.6f);
    EXPECT_FLOAT_EQ(dialog->getScaleY(), 1.5f);
    // 0.6 s outlasts the slide, so the position read next is the resting place and not a point on
    // the way.
    stepSeconds(0.6f);
    EXPECT_EQ(dialog->getPosition(), Vec2(385, 180));

    backKey();
    // Partway through the slide to the right. The menu must keep its pointer until the slide ends,
    // 0.25 + 0.35 = 0.6 s after the key at the latest.
    stepSeconds(0.25f);
    EXPECT_EQ(w->getExitGameLayer(), dialog) << "kept while it slides out";
    EXPECT_GT(dialog->getPositionX(), 385);
    stepSeconds(0.35f);
    EXPECT_EQ(w->getExitGameLayer(), nullptr);
    // The dialog may be destroyed by now, so the old pointer is not touched. The children are
    // searched by type instead, which shows that the layer left the tree and not just the menu's
    // member.
    for (Node* c : w->getChildren()) EXPECT_EQ(dynamic_cast<LayerExitGame*>(c), nullptr);

    backKey();  // and again
    EXPECT_NE(w->getExitGameLayer(), nullptr);
}

TEST_F(WelcomeTest, backKeyClosesTheMoreGamesPanelFirstAndMorePressedAgainClosesItToo)
{
    LayerWelcome* w = welcome();
    ASSERT_NE(w, nullptr);
    // Both passes use the same menu, so the second also shows that the panel can be opened again
    // after it was closed.
    for (bool byBackKey : {true, false}) {
        SCOPED_TRACE(byBackKey ? "back key" : "More");
        tap(kMore);
        LayerMoreGames* panel = w->getMoreGamesLayer();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getOwnerKind(), LayerMoreGames::OwnerWelcome);
        EXPECT_FLOAT_EQ(panel->getScaleX(), 1.6f);
        EXPECT_FLOAT_EQ(panel->getScaleY(), 1.5f);
        stepSeconds(0.6f);
        EXPECT_EQ(panel->getPosition(), Vec2(0, 0));
        if (byBackKey) backKey();
        else w->menuMoreCallback(nullptr);  // the panel covers the button
        // A single press must do a single thing: had it gone past the panel, the exit dialog would
        // be open here.
        EXPECT_EQ(w->getExitGameLayer(), nullptr) << "the panel is closed first";
        stepSeconds(0.6f);
        EXPECT_EQ(w->getMoreGamesLayer(), nullptr);
        EXPECT_TRUE(w->isKeypadEnabled());
    }
}

// The dialog's own panel takes the back key; the menu's key input is off meanwhile.
TEST_F(WelcomeTest, backKeyWithTheDialogsPanelOpenClosesOnlyThePanel)
{
    LayerWelcome* w = welcome();
    ASSERT_NE(w, nullptr);
    backKey();
    stepSeconds(0.6f);
    LayerExitGame* dialog = w->getExitGameLayer();
    ASSERT_NE(dialog, nullptr);
    dialog->moreFun(nullptr);
    stepSeconds(0.6f);
    ASSERT_NE(dialog->getMoreGamesLayer(), nullptr);
    // If the menu were still listening, the press that closes the panel would reach it too and
    // close the dialog underneath.
    EXPECT_FALSE(w->isKeypadEnabled());

    backKey();
    stepSeconds(0.6f);
    EXPECT_EQ(dialog->getMoreGamesLayer(), nullptr);
    EXPECT_EQ(w->getExitGameLayer(), dialog) << "the dialog stays";
    // Closing the panel has to hand key input back to the menu, or the next press could not close
    // the dialog.
    EXPECT_TRUE(w->isKeypadEnabled());

    backKey();
    stepSeconds(0.6f);
    EXPECT_EQ(w->getExitGameLayer(), nullptr);
}

TEST_F(WelcomeTest, overlaysThatCannotBeMadeAreNotOpened)
{
    std::filesystem::remove_all(path("exit"));  // no overlay pictures
    LayerWelcome* w = welcome();
    ASSERT_NE(w, nullptr);
    // Taken before the first attempt, so an overlay that failed halfway but was left attached to
    // the menu would show as an extra child.
    const std::size_t children = w->getChildrenCount();
    backKey();
    EXPECT_EQ(w->getExitGameLayer(), nullptr);
    EXPECT_EQ(linesNaming("exit dialog could not be made"), 1) << allLines();
    tap(kMore);
    EXPECT_EQ(w->getMoreGamesLayer(), nullptr);
    EXPECT_EQ(linesNaming("host call hideBanner"), 0) << "the banner stays for a panel that never came";
    EXPECT_EQ(w->getChildrenCount(), children);
    // The failed attempt must leave no state behind that makes the menu believe a dialog is open.
    // A second log line shows that this press took the opening path again.
    backKey();  // still a plain menu: tries the dialog again
    EXPECT_EQ(linesNaming("exit dialog could not be made"), 2);
}

} // namespace
