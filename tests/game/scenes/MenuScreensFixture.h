#pragma once
// Fixture of the menu-screen tests: the screens fixture (with the overlays' picture files) with every
// screen built by the real factories and the menu pictures as frames of their real sizes, so taps
// land where a player's would.
#include "Classes/app/AppDelegate.h"
#include "Classes/scenes/SceneFlow.h"
#include "game/scenes/ScreensFixture.h"

#include "engine/director/Transition.h"

#include <cstdio>
#include <string>

class MenuScreensFixture : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        AppDelegate::registerScreens();
        const struct {
            const char* name;
            int w, h;
        } frames[] = {
            {"jklmainpagebg.png", 64, 36},  {"jkltitle.png", 760, 270},     {"jklplaybtn1.png", 320, 132},
            {"jklplaybtn2.png", 320, 132},  {"jklhelpbtn1.png", 116, 64},   {"jklhelpbtn2.png", 116, 64},
            {"jklmorebtn1.png", 116, 64},   {"jklmorebtn2.png", 116, 64},   {"jklmusicon.png", 96, 96},
            {"jklmusicoff.png", 96, 96},    {"jklsoundon.png", 96, 96},     {"jklsoundoff.png", 96, 96},
            {"jklbackbtn1.png", 190, 70},   {"jklbackbtn2.png", 190, 70},   {"jklhelpbg.png", 120, 69},
            {"jklselectmodel.png", 641, 104}, {"jklselectlevel.png", 618, 104}, {"jklleftbtn1.png", 104, 104},
            {"jklleftbtn2.png", 104, 104},  {"jklrightbtn1.png", 104, 104}, {"jklrightbtn2.png", 104, 104},
            {"jklpage1.png", 26, 26},       {"jklpage2.png", 26, 26},       {"jkllevel_lock.png", 150, 150},
        };
        for (const auto& f : frames) addFrame(f.name, f.w, f.h);
        for (int t = 1; t <= 5; ++t) addFrame(numbered("jklmodelbg%d.png", t), 422, 306);
        for (int t = 2; t <= 4; ++t) addFrame(numbered("jklmodelbg%d_lock.png", t), 418, 306);
        for (int n = 0; n <= 3; ++n) addFrame(numbered("jkllevel_star%d.png", n), 150, 150);
        for (int d = 0; d <= 9; ++d) addFrame(numbered("jkltarnum%d.png", d), 32, 46);
    }

    // Takes everything off the stage; a level in play lets go of its nodes while the scene still
    // holds them.
    static void clearStage()
    {
        LevelManager::purgeLevelManager();
        engine::Director::getInstance()->reset();
        LevelManager::purgeLevelManager();
    }

    // Puts a new scene of `screen` on stage at once and enters it.
    static void show(Screen screen, ScreenArgs args = {})
    {
        clearStage();
        ASSERT_TRUE(SceneFlow::go(screen, 0, args));
        step();
    }

    // The fade under way, or null.
    static engine::TransitionFade* fade()
    {
        return dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene());
    }

    int musicCalls(engine::NullAudioBackend::Call::Kind kind, const std::string& file = "") const
    {
        int n = 0;
        for (const auto& c : audio->calls()) n += c.kind == kind && (file.empty() || c.file == file);
        return n;
    }
    int clicks() const { return effectsPlayed("sound/btnsnd.mp3"); }
};
