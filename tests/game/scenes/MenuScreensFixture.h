#pragma once
// Fixture of the menu-screen tests: the game-scene fixture with every screen built by the real
// factories, the menu pictures as frames of their real sizes (so taps land where a player's would),
// and, on request, the files of the exit dialog and the more-games panel.
#include "Classes/app/AppDelegate.h"
#include "Classes/scenes/SceneFlow.h"
#include "game/scenes/GameSceneFixture.h"

#include "engine/director/Transition.h"

#include <cstdio>
#include <string>

class MenuScreensFixture : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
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

    // The pictures the exit dialog and the more-games panel are made of; without them neither can
    // be made.
    void writeOverlayFiles()
    {
        for (const char* name : {"exit/bgbg.png", "exit/promptbg.png", "exit/bgbgbg.jpg"}) writePNG(name, 800, 480);
        for (const char* name : {"exit/exittitle.png", "exit/exitcancelbtn1.png", "exit/exitcancelbtn2.png",
                                 "exit/exitgamebtn1.png", "exit/exitgamebtn2.png", "exit/exitmorebtn1.png",
                                 "exit/exitmorebtn2.png", "exit/topmenubg.png", "exit/closebtn1.png",
                                 "exit/closebtn2.png", "exit/moregamesbtn1.png", "exit/moregamesbtn2.png",
                                 "exit/buttonbg.png"})
            writePNG(name, 120, 60);
        for (int n = 1; n <= 10; ++n) {
            writePNG(numbered("exit/icon%d.png", n), 60, 60);
            writePNG(numbered("exit/desc%d.png", n), 300, 60);
        }
    }

    // Puts a new scene of `screen` on stage at once and enters it.
    static void show(Screen screen, ScreenArgs args = {})
    {
        engine::Director::getInstance()->reset();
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
