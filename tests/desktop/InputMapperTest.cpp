#include "platform/desktop/InputMapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using desktop::InputMapper;
using engine::Director;
using engine::Vec2;

namespace {

struct Recorder : engine::TouchDelegate, engine::KeypadDelegate {
    std::vector<std::string> log;
    std::vector<Vec2> points;
    bool touchBegan(engine::Touch* t) override { return note("began", t); }
    void touchMoved(engine::Touch* t) override { note("moved", t); }
    void touchEnded(engine::Touch* t) override { note("ended", t); }
    void touchCancelled(engine::Touch* t) override { note("cancelled", t); }
    void keyBackClicked() override { log.push_back("back"); }
    void keyMenuClicked() override { log.push_back("menu"); }
    bool note(const char* what, engine::Touch* t)
    {
        log.push_back(std::string(what) + " " + std::to_string(t->getID()));
        points.push_back(t->getLocation());
        return true;
    }
};

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 state)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(Uint8 event, int d1 = 0, int d2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = d1;
    e.window.data2 = d2;
    return e;
}

class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        d_->reset();
        d_->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ExactFit);
        // Not 16:9: exact fit stretches each axis on its own.
        d_->setFrameSize(1000, 1000);
        d_->getTouchDispatcher()->addTargetedDelegate(&rec_, 0, true);
        d_->getKeypadDispatcher()->addDelegate(&rec_);
        mapper_.setHooks({[this] { hooks_.push_back("background"); }, [this] { hooks_.push_back("foreground"); },
                          [this](int w, int h) { hooks_.push_back("surface " + std::to_string(w) + "x" + std::to_string(h)); }});
    }
    void TearDown() override
    {
        d_->reset();
        d_->setFrameSize(1280, 720);
    }
    // The director's next frame, which dispatches what the mapper queued.
    void deliver() { d_->update(1.0f / 60); }
    Director* d_ = Director::getInstance();
    Recorder rec_;
    InputMapper mapper_{Director::getInstance()};
    std::vector<std::string> hooks_;
};

void expectNear(Vec2 got, Vec2 want)
{
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

TEST_F(InputMapperTest, LeftButtonIsTheSingleTouchInDesignUnits)
{
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 250, 250));
    mapper_.handle(mouseMotion(500, 1000, SDL_BUTTON_LMASK));
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1000, 0));
    // Queued, not handled between frames: the next frame delivers them.
    EXPECT_TRUE(rec_.log.empty());
    EXPECT_EQ(d_->getInputQueue()->pending().size(), 3u);
    deliver();
    ASSERT_EQ(rec_.log, (std::vector<std::string>{"began 0", "moved 0", "ended 0"}));
    // Window (x right, y down) on 1000 x 1000 to design (x right, y up) on 1280 x 720.
    expectNear(rec_.points[0], Vec2(320, 540));
    expectNear(rec_.points[1], Vec2(640, 0));
    expectNear(rec_.points[2], Vec2(1280, 720));
}

TEST_F(InputMapperTest, HoverOtherButtonsAndStrayReleasesAreNotTouches)
{
    mapper_.handle(mouseMotion(10, 10, 0));                                       // hover
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));      // release never pressed
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    mapper_.handle(mouseMotion(20, 20, SDL_BUTTON_RMASK));
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 20, 20));
    deliver();
    EXPECT_TRUE(rec_.log.empty());
    EXPECT_FALSE(mapper_.touching());
}

TEST_F(InputMapperTest, ResizeChangesTheConversion)
{
    EXPECT_EQ(mapper_.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 960)), InputMapper::Action::Redraw);
    EXPECT_EQ(d_->getFrameSize(), engine::Size(640, 960));
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160, 240));
    deliver();
    ASSERT_EQ(rec_.points.size(), 1u);
    expectNear(rec_.points[0], Vec2(320, 540));
}

TEST_F(InputMapperTest, BackKeysMenuKeyAndFullscreenToggle)
{
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) EXPECT_EQ(mapper_.handle(key(k)), InputMapper::Action::None);
    mapper_.handle(key(SDLK_ESCAPE, 1));  // auto-repeat of a held key is not another press
    mapper_.handle(key(SDLK_MENU));
    mapper_.handle(key(SDLK_a));
    deliver();
    EXPECT_EQ(rec_.log, (std::vector<std::string>{"back", "back", "back", "menu"}));
    EXPECT_EQ(mapper_.handle(key(SDLK_F11)), InputMapper::Action::ToggleFullscreen);
    EXPECT_EQ(mapper_.handle(key(SDLK_F11, 1)), InputMapper::Action::None);
}

TEST_F(InputMapperTest, BackgroundAndForegroundHooksOncePerChange)
{
    mapper_.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));  // already in front: nothing
    mapper_.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    mapper_.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(mapper_.inBackground());
    mapper_.handle(window(SDL_WINDOWEVENT_RESTORED));
    mapper_.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    mapper_.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    mapper_.handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(hooks_, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

TEST_F(InputMapperTest, GoingToTheBackgroundCancelsAHeldTouch)
{
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    mapper_.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100));
    deliver();
    EXPECT_EQ(rec_.log, (std::vector<std::string>{"began 0", "cancelled 0"}));
}

TEST_F(InputMapperTest, HooksOffForUnattendedRuns)
{
    mapper_.setHooksEnabled(false);
    mapper_.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(hooks_.empty());
    EXPECT_FALSE(mapper_.inBackground());
}

TEST_F(InputMapperTest, ALostRenderDeviceAsksTheLoopForANewSurface)
{
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    EXPECT_EQ(mapper_.handle(e), InputMapper::Action::DeviceReset);
    e.type = SDL_RENDER_TARGETS_RESET;  // only target contents are gone: nothing to restore
    EXPECT_EQ(mapper_.handle(e), InputMapper::Action::None);
    EXPECT_TRUE(hooks_.empty());  // the loop calls the hook, with the output size it knows
}

TEST_F(InputMapperTest, QuitAndClose)
{
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_EQ(mapper_.handle(q), InputMapper::Action::Quit);
    EXPECT_EQ(mapper_.handle(window(SDL_WINDOWEVENT_CLOSE)), InputMapper::Action::Quit);
}

} // namespace
