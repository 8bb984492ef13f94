// SDL events in, game actions out: keys, the mouse and a virtual gamepad go through the program's
// InputMapper into a real game scene, and the shooter turns, fires, swaps and the level pauses.
#include "Classes/shooting/Shooter.h"
#include "game/scenes/GameSceneFixture.h"
#include "platform/desktop/InputMapper.h"

#include <SDL2/SDL.h>

using namespace engine;

namespace {

SDL_Event keyEvent(SDL_Keycode sym, bool down)
{
    // Zeroed first, so the fields not set here, such as the key modifiers, hold no stray values.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    return e;
}

class GameInputTest : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        Director::getInstance()->setFrameSize(1280, 720);
        startGame();
        shooter = manager()->shooter;
        ASSERT_NE(shooter, nullptr);
        // The shooter cannot fire right after the start, so frames are run until it can, 1200 at
        // most; the check after the loop tells readiness from running out of frames.
        for (int f = 0; f < 60 * 20 && !shooter->canShoot; ++f) step();
        ASSERT_TRUE(shooter->canShoot);
    }
    void TearDown() override
    {
        // Also reached when an ASSERT ends a test before its own closeGamepads call.
        mapper.closeGamepads();
        GameSceneFixture::TearDown();
    }
    void key(SDL_Keycode k, bool down) { mapper.handle(keyEvent(k, down)); }
    // Press and release both arrive before the frame is stepped, so the game has to act on a key
    // that is already up again.
    void tapKey(SDL_Keycode k)
    {
        key(k, true);
        key(k, false);
        step();
    }
    int flying() const { return int(manager()->flyingBalls->count()); }

    desktop::InputMapper mapper{Director::getInstance()};
    Shooter* shooter = nullptr;
};

TEST_F(GameInputTest, KeysTurnFireSwapAndPause)
{
    shooter->setRotation(0);
    key(SDLK_d, true);  // D turns like Right
    stepSeconds(0.5f);
    key(SDLK_d, false);
    step();
    const float turned = shooter->getRotation();
    // Half a second of holding must turn the shooter by an angle between those of the slow and the
    // fast speed kept up throughout.
    EXPECT_GT(turned, GameLayer::kTurnSlow * 0.5f);
    EXPECT_LT(turned, GameLayer::kTurnFast * 0.5f);
    stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(shooter->getRotation(), turned);  // released: it stays

    const int before = flying();
    tapKey(SDLK_SPACE);
    EXPECT_EQ(flying(), before + 1);
    stepSeconds(0.3f);
    // Noted before the swap, so the check is that this very ball moves into the firing place.
    Ball* next = shooter->nextBall;
    tapKey(SDLK_TAB);
    EXPECT_EQ(shooter->currentBall, next);

    tapKey(SDLK_p);
    EXPECT_EQ(manager()->gameStatus, LevelManager::Paused);
    tapKey(SDLK_ESCAPE);  // the back key resumes
    EXPECT_NE(manager()->gameStatus, LevelManager::Paused);
}

TEST_F(GameInputTest, ThePointerAimsWithoutFiringAndAClickFires)
{
    const Vec2 c = shooter->getPosition();
    // The window is the design area here: window y runs down.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = int(c.x);
    // Turns the upward design y into the window's downward y, for a point 200 above the shooter.
    // With c.y at 100 this gives 420.
    move.motion.y = int(720 - (c.y + 200));
    const int before = flying();
    mapper.handle(move);
    step();
    EXPECT_NEAR(shooter->getRotation(), -180, 0.5);  // straight up
    EXPECT_EQ(flying(), before);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    // To the right at the shooter's own height, which is -90. The move before left it at -180, so
    // the new angle shows that the click aims as well as fires.
    click.button.x = int(c.x + 300);
    click.button.y = int(720 - c.y);
    mapper.handle(click);
    click.type = SDL_MOUSEBUTTONUP;
    mapper.handle(click);
    step();
    EXPECT_NEAR(shooter->getRotation(), -90, 0.5);
    EXPECT_EQ(flying(), before + 1);
}

TEST_F(GameInputTest, UnpluggingTheGamepadPausesTheLevel)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) {
        // Pairs with the SDL_InitSubSystem above, since skipping leaves the test here.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "no virtual gamepad in this SDL: " << SDL_GetError();
    }
    // One round of input: SDL reads the pads and queues events, the mapper takes them all, and a
    // frame lets the game act on them.
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) mapper.handle(e);
        step();
    };
    // Delivers the event for the newly attached pad, on which the mapper opens it.
    pump();
    ASSERT_EQ(mapper.gamepadCount(), 1u);
    // SDL finds a joystick by instance id only while it is open, so this has to follow the first
    // pump.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    // The full value of the axis; SDL applies it at its next update, inside the pump below.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);  // the stick to the right
    pump();
    EXPECT_NEAR(shooter->getRotation(), -90, 0.5);
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_EQ(manager()->gameStatus, LevelManager::Paused);
    EXPECT_TRUE(game->pauseLayer);
    // The pads are closed while the subsystem they belong to is still running.
    mapper.closeGamepads();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
