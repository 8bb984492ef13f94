#pragma once
// Fixture of the result-screen and overlay tests: the game-scene fixture (asset folder, recording
// audio, settings store, the scene flow's factories) plus the result screens' button frames and the
// overlays' picture files, and touches through the real dispatcher.
#include "game/scenes/GameSceneFixture.h"

#include "engine/director/Director.h"

#include <string>

class ScreensFixture : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        // The result screens' buttons are 150 x 60 frames, centred on their positions.
        for (const char* name : {"jklmenubtn1.png", "jklmenubtn2.png", "jklrestartbtn1.png", "jklrestartbtn2.png",
                                 "jklnextbtn1.png", "jklnextbtn2.png", "jklmorebtn1.png", "jklmorebtn2.png"})
            addFrame(name, 150, 60);
        addFrame("jklstar1.png", 80, 80);
        writeOverlayPictures();
    }

    // The pictures of the more-games panel and the exit dialog, at the generated sizes.
    void writeOverlayPictures()
    {
        const struct {
            const char* name;
            int w, h;
        } files[] = {{"exit/bgbg.png", 800, 480},        {"exit/topmenubg.png", 800, 80},
                     {"exit/buttonbg.png", 800, 80},     {"exit/closebtn1.png", 64, 64},
                     {"exit/closebtn2.png", 64, 64},     {"exit/moregamesbtn1.png", 780, 76},
                     {"exit/moregamesbtn2.png", 780, 76}, {"exit/promptbg.png", 800, 480},
                     {"exit/exittitle.png", 400, 36},    {"exit/bgbgbg.jpg", 680, 290},
                     {"exit/entrynostore.png", 780, 76}, {"exit/promonostore.jpg", 680, 290},
                     {"exit/exitgamebtn1.png", 180, 66}, {"exit/exitgamebtn2.png", 180, 66},
                     {"exit/exitmorebtn1.png", 180, 66}, {"exit/exitmorebtn2.png", 180, 66},
                     {"exit/exitcancelbtn1.png", 180, 66}, {"exit/exitcancelbtn2.png", 180, 66}};
        for (const auto& f : files) writePNG(f.name, f.w, f.h);
        for (int n = 1; n <= 10; ++n) {
            writePNG(numbered("exit/icon%d.png", n), 80, 80);
            writePNG(numbered("exit/desc%d.png", n), 560, 64);
        }
    }

    // Puts `scene` on stage at once and lets it enter.
    static void run(engine::Scene* scene)
    {
        engine::Director* d = engine::Director::getInstance();
        if (d->getRunningScene()) d->replaceScene(scene);
        else d->runWithScene(scene);
        step();
    }

    // A finger put down at `from`, moved to `to` in `moves` equal steps and lifted there.
    static void drag(engine::Vec2 from, engine::Vec2 to, int moves = 5)
    {
        engine::TouchDispatcher* td = engine::Director::getInstance()->getTouchDispatcher();
        td->touchBegan(1, from);
        for (int i = 1; i <= moves; ++i) td->touchMoved(1, from + (to - from) * (float(i) / float(moves)));
        td->touchEnded(1, to);
    }

    // Steps frames until the running scene is no transition any more; the frames it took.
    static int stepThroughFade(int limit = 120)
    {
        int frames = 0;
        while (frames < limit && (engine::Director::getInstance()->isInTransition() ||
                                  engine::Director::getInstance()->getNextScene())) {
            step();
            ++frames;
        }
        return frames;
    }
};
