#include "platform/desktop/InputMapper.h"
#include "platform/desktop/ControlMap.h"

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
    bool controlPressed(engine::Control c) override { return noteControl("press ", c); }
    bool controlReleased(engine::Control c) override { return noteControl("release ", c); }
    bool aimDirection(Vec2 d) override
    {
        log.push_back("aim");
        points.push_back(d);
        return true;
    }
    bool pointerHovered(Vec2 p) override
    {
        log.push_back("hover");
        points.push_back(p);
        return true;
    }
    bool textTyped(char32_t c) override
    {
        log.push_back("text " + std::to_string(unsigned(c)));
        return true;
    }
    bool takesText() const override { return typing; }
    bool typing = false;
    bool noteControl(const char* what, engine::Control c)
    {
        log.push_back(std::string(what) + engine::controlName(c));
        return true;
    }
    bool note(const char* what, engine::Touch* t)
    {
        log.push_back(std::string(what) + " " + std::to_string(t->getID()));
        points.push_back(t->getLocation());
        return true;
    }
};

// The event starts zeroed, here and in the helpers below, so a field that is not set reads as 0
// and not as stack garbage.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The state is the mask of buttons held during the move: SDL_BUTTON_LMASK for a left drag, 0 for a
// plain hover.
SDL_Event mouseMotion(int x, int y, Uint32 state)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

// A nonzero repeat marks the auto-repeat that SDL sends while a key stays down.
SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0, Uint32 type = SDL_KEYDOWN)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event keyUp(SDL_Keycode sym) { return key(sym, 0, SDL_KEYUP); }

SDL_Event typed(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

SDL_Event padButton(SDL_GameControllerButton b, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(b);
    return e;
}

// For a size change d1 and d2 are the new width and height; the other window events used here
// leave them at 0.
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
                          [this](int w, int h) { hooks_.push_back("surface " + std::to_string(w) + "x" + std::to_string(h)); },
                          [this](const std::string& path) { hooks_.push_back("dropped " + path); }});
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

// The tolerance takes up float rounding in the scaling, and expected values written to four
// decimals.
void expectNear(Vec2 got, Vec2 want)
{
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

TEST_F(InputMapperTest, LeftButtonIsTheSingleTouchInDesignUnits)
{
    // Each axis is scaled on its own and y is turned over. For this press x is 250 * 1280 / 1000 =
    // 320 and y is (1000 - 250) * 720 / 1000 = 540.
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 250, 250));
    mapper_.handle(mouseMotion(500, 1000, SDL_BUTTON_LMASK));
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1000, 0));
    // Queued, not handled between frames: the next frame delivers them.
    EXPECT_TRUE(rec_.log.empty());
    // Press, move and release each keep their own place in the queue; the move is not folded into
    // its neighbours.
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
    // This release has to come first, while no touch is open, or it would end one.
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));      // release never pressed
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    mapper_.handle(mouseMotion(20, 20, SDL_BUTTON_RMASK));
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 20, 20));
    // An empty log before a frame would prove nothing, since input waits in the queue until then.
    deliver();
    EXPECT_TRUE(rec_.log.empty());
    EXPECT_FALSE(mapper_.touching());
}

TEST_F(InputMapperTest, ResizeChangesTheConversion)
{
    // The new size has to reach the director before the next click is converted: 160 of 640 across
    // gives 320, and 720 of 960 up from the bottom gives 540. Under the old 1000 x 1000 frame the
    // same click would land at (204.8, 547.2).
    EXPECT_EQ(mapper_.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 960)), InputMapper::Action::Redraw);
    EXPECT_EQ(d_->getFrameSize(), engine::Size(640, 960));
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160, 240));
    deliver();
    ASSERT_EQ(rec_.points.size(), 1u);
    expectNear(rec_.points[0], Vec2(320, 540));
}

TEST_F(InputMapperTest, BackKeysMenuKeyAndFullscreenToggle)
{
    // The action is None because the loop itself has nothing to do: the back press travels through
    // the queue and shows up in the log after deliver.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) EXPECT_EQ(mapper_.handle(key(k)), InputMapper::Action::None);
    mapper_.handle(key(SDLK_ESCAPE, 1));  // auto-repeat of a held key is not another press
    mapper_.handle(key(SDLK_MENU));
    mapper_.handle(key(SDLK_q));  // no role
    deliver();
    EXPECT_EQ(rec_.log, (std::vector<std::string>{"back", "back", "back", "menu"}));
    // F11 works the other way round, as an action for the loop instead of queued input. Its
    // auto-repeat is dropped, or holding the key would flip the window back and forth.
    EXPECT_EQ(mapper_.handle(key(SDLK_F11)), InputMapper::Action::ToggleFullscreen);
    EXPECT_EQ(mapper_.handle(key(SDLK_F11, 1)), InputMapper::Action::None);
}

// While a text entry takes typing, the keys that type arrive as text only (SDL sends the typed
// characters apart from the keys): a letter is no turn, Space no fire, Backspace erases instead of
// going back and Enter accepts; the arrows and Escape keep their roles. With no entry, typed text
// reaches nobody and the keys are controls as ever.
TEST_F(InputMapperTest, TypingReachesATextEntryInsteadOfTheControls)
{
    rec_.typing = true;
    for (const SDL_Event& e : {key(SDLK_a), typed("a"), key(SDLK_SPACE), typed(" "), keyUp(SDLK_SPACE), key(SDLK_BACKSPACE),
                               key(SDLK_BACKSPACE, 1), key(SDLK_RETURN), key(SDLK_LEFT), key(SDLK_ESCAPE), typed("\xc3\xa9!")})
        mapper_.handle(e);
    deliver();
    EXPECT_EQ(rec_.log, (std::vector<std::string>{"text 97", "text 32", "text 8", "text 8", "text 13", "press left", "back",
                                                 "text 233", "text 33"}));
    rec_.log.clear();
    rec_.typing = false;
    for (const SDL_Event& e : {key(SDLK_a), typed("a"), key(SDLK_BACKSPACE)}) mapper_.handle(e);
    deliver();
    EXPECT_EQ(rec_.log, (std::vector<std::string>{"press left", "back"}));
}

TEST(TypedText, CharactersOfUtf8WithMalformedBytesSkipped)
{
    const struct {
        const char* text;
        std::vector<char32_t> want;
    } cases[] = {
        {"Ab 1", {'A', 'b', ' ', '1'}},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82", {0xe9, 0x20ac, 0x1f642}},
        {"\xc3", {}},                       // cut short
        {"\xc3x", {'x'}},                   // a lead without its follower
        {"\x80\xbfz", {'z'}},              // followers alone
        {"\xc0\xafk", {'k'}},              // an overlong '/'
        {"\xed\xa0\x80q", {'q'}},         // a surrogate half
        {"\xf4\x90\x80\x80", {}},        // past U+10FFFF
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop::utf8Codepoints(c.text), c.want) << c.text;
    EXPECT_TRUE(desktop::utf8Codepoints(nullptr).empty());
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
    // A hidden window (a page's hidden tab) too, and a host's own word on it, once per change.
    mapper_.handle(window(SDL_WINDOWEVENT_HIDDEN));
    mapper_.enterBackground();
    mapper_.handle(window(SDL_WINDOWEVENT_SHOWN));
    mapper_.enterForeground();
    EXPECT_EQ(hooks_, (std::vector<std::string>{"background", "foreground", "background", "foreground", "background",
                                                "foreground"}));
}

TEST_F(InputMapperTest, GoingToTheBackgroundCancelsAHeldTouch)
{
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    mapper_.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100));
    deliver();
    EXPECT_EQ(rec_.log, (std::vector<std::string>{"began 0", "cancelled 0", "press interrupt"}));
}

TEST_F(InputMapperTest, ADroppedFileGoesToItsHookUnlessHooksAreOff)
{
    auto drop = [](const char* path) {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        e.drop.file = SDL_strdup(path);
        return e;
    };
    EXPECT_EQ(mapper_.handle(drop("/tmp/my level.level")), InputMapper::Action::None);
    mapper_.setHooksEnabled(false);
    mapper_.handle(drop("/tmp/unattended.level"));
    EXPECT_EQ(hooks_, (std::vector<std::string>{"dropped /tmp/my level.level"}));
}

TEST_F(InputMapperTest, HooksOffForUnattendedRuns)
{
    // With hooks off the mapper does not even note the change: inBackground stays false after a
    // minimize, and no later restore is owed a foreground call.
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
    // A close request for the window and SDL's program-wide quit lead to the same action, so the
    // loop can stop on whichever arrives first.
    EXPECT_EQ(mapper_.handle(window(SDL_WINDOWEVENT_CLOSE)), InputMapper::Action::Quit);
}

} // namespace

namespace {

// The program's control table, key by key and button by button, as the game receives it.
TEST_F(InputMapperTest, KeysAndGamepadButtonsBecomeTheirControls)
{
    const struct {
        SDL_Keycode key;
        const char* control;
    } keys[] = {
        {SDLK_LEFT, "left"},  {SDLK_a, "left"},      {SDLK_RIGHT, "right"},       {SDLK_d, "right"},
        {SDLK_UP, "up"},      {SDLK_DOWN, "down"},   {SDLK_SPACE, "fire"},        {SDLK_TAB, "swap"},
        {SDLK_s, "swap"},     {SDLK_p, "pause"},     {SDLK_RETURN, "accept"},     {SDLK_KP_ENTER, "accept"},
    };
    for (const auto& k : keys) {
        rec_.log.clear();
        mapper_.handle(key(k.key));
        mapper_.handle(key(k.key, 1));  // held: only an arrow repeats its press
        mapper_.handle(keyUp(k.key));
        mapper_.handle(keyUp(k.key));  // a second release has no press to end
        deliver();
        const std::string control = k.control;
        // Arrows are told by the control and not by the key, so A and D repeat like the arrow keys
        // they stand in for. SDLK_a logs "press left" twice and then "release left", while SDLK_s
        // logs "press swap" once and then "release swap".
        const bool arrow = control == "left" || control == "right" || control == "up" || control == "down";
        std::vector<std::string> want = {"press " + control};
        if (arrow) want.push_back("press " + control);
        want.push_back("release " + control);
        EXPECT_EQ(rec_.log, want) << SDL_GetKeyName(k.key);
    }
    // A null event marks a button that must produce nothing at all.
    const struct {
        SDL_GameControllerButton button;
        const char* event;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "press fire"},         {SDL_CONTROLLER_BUTTON_X, "press swap"},
        {SDL_CONTROLLER_BUTTON_START, "press pause"},    {SDL_CONTROLLER_BUTTON_B, "back"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "press up"},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "press down"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "press left"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "press right"},
        {SDL_CONTROLLER_BUTTON_Y, nullptr},              {SDL_CONTROLLER_BUTTON_GUIDE, nullptr},
    };
    for (const auto& b : buttons) {
        rec_.log.clear();
        mapper_.handle(padButton(b.button, true));
        mapper_.handle(padButton(b.button, false));
        deliver();
        // For a mapped button just the first entry is compared; what its release adds afterwards
        // is left unchecked.
        if (!b.event) EXPECT_TRUE(rec_.log.empty()) << int(b.button);
        else EXPECT_EQ(rec_.log.front(), b.event) << int(b.button);
    }
    // The keys that are the window's or the back key's are not controls.
    rec_.log.clear();
    // Escape must log "back" alone, with no press or release of a control beside it.
    mapper_.handle(key(SDLK_ESCAPE));
    mapper_.handle(keyUp(SDLK_ESCAPE));
    deliver();
    EXPECT_EQ(rec_.log, std::vector<std::string>{"back"});
}

TEST_F(InputMapperTest, HeldControlsAreLetGoOnTheWayToTheBackground)
{
    mapper_.handle(key(SDLK_LEFT));
    mapper_.handle(padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    mapper_.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    mapper_.handle(keyUp(SDLK_LEFT));  // its release was already delivered
    deliver();
    EXPECT_EQ(rec_.log, (std::vector<std::string>{"press left", "press right", "release left", "release right", "press interrupt"}));
}

// Minimised or only left, the window comes back to a paused level: every trip to the background
// interrupts play once, and the way back adds nothing.
TEST_F(InputMapperTest, EachTripToTheBackgroundInterruptsPlayOnce)
{
    for (Uint8 away : {Uint8(SDL_WINDOWEVENT_MINIMIZED), Uint8(SDL_WINDOWEVENT_FOCUS_LOST)}) {
        rec_.log.clear();
        mapper_.handle(window(away));
        mapper_.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));  // announced twice
        mapper_.handle(window(SDL_WINDOWEVENT_RESTORED));
        mapper_.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
        deliver();
        EXPECT_EQ(rec_.log, std::vector<std::string>{"press interrupt"}) << int(away);
    }
}

// A replay being watched: clicks, pointer, keys, gamepad buttons and stick never reach the game,
// nor does a trip to the background; the back key (Escape or B) ends the run, F11 still works.
TEST_F(InputMapperTest, WatchingAReplayOnlyTheBackKeyAndFullscreenDoAnything)
{
    mapper_.setWatchOnly(true);
    const SDL_Event ignored[] = {
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 250, 250), mouseMotion(300, 300, SDL_BUTTON_LMASK),
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 300),   mouseMotion(400, 400, 0),
        key(SDLK_SPACE),  keyUp(SDLK_SPACE), key(SDLK_LEFT), key(SDLK_p), key(SDLK_RETURN), key(SDLK_MENU),
        padButton(SDL_CONTROLLER_BUTTON_A, true), padButton(SDL_CONTROLLER_BUTTON_A, false),
        window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED),
    };
    for (const SDL_Event& e : ignored) EXPECT_EQ(mapper_.handle(e), InputMapper::Action::None) << e.type;
    deliver();
    EXPECT_TRUE(rec_.log.empty()) << rec_.log.front();
    EXPECT_FALSE(mapper_.touching());
    EXPECT_EQ(hooks_, (std::vector<std::string>{"background", "foreground"}));  // the window still pauses the clock
    EXPECT_EQ(mapper_.handle(key(SDLK_ESCAPE)), InputMapper::Action::Quit);
    EXPECT_EQ(mapper_.handle(key(SDLK_BACKSPACE)), InputMapper::Action::Quit);
    EXPECT_EQ(mapper_.handle(padButton(SDL_CONTROLLER_BUTTON_B, true)), InputMapper::Action::Quit);
    EXPECT_EQ(mapper_.handle(key(SDLK_F11)), InputMapper::Action::ToggleFullscreen);
    EXPECT_EQ(mapper_.handle(window(SDL_WINDOWEVENT_CLOSE)), InputMapper::Action::Quit);
}

// Kept in shape on a 1600 x 720 window: 160-pixel bars left and right are outside the game.
TEST_F(InputMapperTest, PointerHoversAimAndTheBarsAreOutsideTheGame)
{
    d_->setPlatformPolicy(engine::ResolutionPolicy::ShowAll);
    d_->setFrameSize(1600, 720);
    // The picture is 1280 wide at scale 1, so it starts at x = (1600 - 1280) / 2 = 160 and ends at
    // 1440. Window x 800 becomes 640, while 80 and 1550 fall in the bars. The corner (160, 720)
    // becomes (0, 0), and (300, 700) becomes (140, 20).
    mapper_.handle(mouseMotion(800, 360, 0));       // the middle
    mapper_.handle(mouseMotion(80, 360, 0));        // the left bar: nothing
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1550, 100));  // right bar: no touch
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1550, 100));
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160, 720));  // the game's corner
    mapper_.handle(mouseMotion(300, 700, SDL_BUTTON_LMASK));
    mapper_.handle(mouseMotion(200, 600, 0));  // no button in the state but the touch is on: no hover
    mapper_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 700));
    deliver();
    // Cleared before the checks, because a failing ASSERT returns at once and TearDown does not
    // touch the policy.
    d_->setPlatformPolicy(std::nullopt);
    // Eight events leave four entries: the bar swallows a hover, a press and its release, and the
    // move without a button during the touch counts neither as a hover nor as a second move.
    EXPECT_EQ(rec_.log, (std::vector<std::string>{"hover", "began 0", "moved 0", "ended 0"}));
    ASSERT_EQ(rec_.points.size(), 4u);
    expectNear(rec_.points[0], Vec2(640, 360));
    expectNear(rec_.points[1], Vec2(0, 0));
    expectNear(rec_.points[2], Vec2(140, 20));
}

// A virtual gamepad through SDL's game-controller API: plugged in, stick and buttons, unplugged.
class GamepadTest : public InputMapperTest {
protected:
    // Runs once for the suite. SDL counts the starts of a subsystem, so the quit in
    // TearDownTestSuite undoes just this one.
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    void TearDown() override
    {
        // The mapper gives up its open gamepads before the device behind them is detached. device_
        // is negative when plugging in failed or when the test has already detached it, and then
        // nothing is left to remove.
        mapper_.closeGamepads();
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        InputMapperTest::TearDown();
    }
    // Everything SDL has to say goes through the mapper, as in the program's loop.
    void pump()
    {
        // Values set on a virtual joystick are merely stored until an update, which turns them
        // into the events polled below.
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) mapper_.handle(e);
    }
    int plugIn()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // The axis and button counts cover SDL's whole gamepad enums, so a test can pass
        // SDL_CONTROLLER_AXIS_LEFTX or SDL_CONTROLLER_BUTTON_A straight to the virtual joystick
        // calls.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        return device_;
    }
    int device_ = -1;
};

TEST_F(GamepadTest, PluggedInItAimsAndFiresUnpluggedItInterruptsPlay)
{
    // Virtual joysticks depend on how SDL was built, so a refusal skips the test instead of
    // failing it.
    if (plugIn() < 0) GTEST_SKIP() << "no virtual gamepad in this SDL: " << SDL_GetError();
    pump();
    ASSERT_EQ(mapper_.gamepadCount(), 1u);
    // device_ is a device index, which SDL shifts as devices come and go, so it is turned into an
    // instance ID first. The lookup finds opened joysticks only; a non-null result also shows that
    // the mapper opened the pad when pump passed on its arrival.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
    ASSERT_NE(stick, nullptr);
    // Inside the dead zone nothing aims; past it, the stick's angle (SDL's y runs down).
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 8000);
    pump();
    deliver();
    EXPECT_TRUE(rec_.log.empty());
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    // Pumped before the button is pressed, so that the aim is queued ahead of the fire.
    pump();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    deliver();
    // The two axes arrive as separate events and may give more than one aim, so the log is checked
    // by its ends and not by an exact list. Equal parts right and up give the unit vector (0.7071,
    // 0.7071) for the last one.
    ASSERT_GE(rec_.log.size(), 2u);
    EXPECT_EQ(rec_.log.front(), "aim");
    EXPECT_EQ(rec_.log.back(), "press fire");
    expectNear(rec_.points.back(), Vec2(0.7071f, 0.7071f));  // up and to the right

    rec_.log.clear();
    SDL_JoystickDetachVirtual(device_);
    // Tells TearDown that the device is gone, so it is not detached a second time.
    device_ = -1;
    pump();
    deliver();
    EXPECT_EQ(mapper_.gamepadCount(), 0u);
    // The held A can never come up: let go, then play is interrupted.
    EXPECT_EQ(rec_.log, (std::vector<std::string>{"release fire", "press interrupt"}));
}

} // namespace
