// The game scene under keyboard, gamepad and pointer controls, through the director's keypad
// dispatcher as the platform delivers them: turning with a ramp, firing along the aim, swapping, a
// stick and a hovering pointer aiming, pause and interrupt; and nothing of that while paused.
#include "Classes/scenes/GameLayer.h"
#include "Classes/shooting/Shooter.h"
#include "game/scenes/GameSceneFixture.h"

#include "engine/nodes/ParticleSystem.h"

using namespace engine;

namespace {

class GameControlsTest : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        startGame();
        shooter = manager()->shooter;
        ASSERT_NE(shooter, nullptr);
        // The path hint runs first; the shooter may fire once the chain rolls in.
        for (int f = 0; f < 60 * 20 && !shooter->canShoot; ++f) step();
        ASSERT_TRUE(shooter->canShoot);
    }
    static KeypadDispatcher* keys() { return Director::getInstance()->getKeypadDispatcher(); }
    static bool press(Control c) { return keys()->dispatchControl(c, true); }
    static bool release(Control c) { return keys()->dispatchControl(c, false); }
    int flying() const { return int(manager()->flyingBalls->count()); }

    Shooter* shooter = nullptr;
};

TEST_F(GameControlsTest, TurnKeysStartSlowReachFullSpeedAndStopOnRelease)
{
    shooter->setRotation(0);
    ASSERT_TRUE(press(Control::Right));
    // The keyboard's auto-repeat presses the held key again and again: still the same turn.
    for (int i = 0; i < 6; ++i) {
        stepSeconds(GameLayer::kTurnRamp / 6);
        press(Control::Right);
    }
    // The speed climbs from slow to fast over the ramp: on average half way.
    const float ramped = (GameLayer::kTurnSlow + GameLayer::kTurnFast) / 2 * GameLayer::kTurnRamp;
    EXPECT_NEAR(shooter->getRotation(), ramped, 4);
    stepSeconds(0.5f);
    EXPECT_NEAR(shooter->getRotation(), ramped + GameLayer::kTurnFast * 0.5f, 4);
    EXPECT_TRUE(release(Control::Right));
    const float stopped = shooter->getRotation();
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(shooter->getRotation(), stopped);

    // Left turns the other way, and starts slow again.
    ASSERT_TRUE(press(Control::Left));
    step(6);
    const float turned = stopped - shooter->getRotation();
    EXPECT_GE(turned, GameLayer::kTurnSlow * 0.1f);
    EXPECT_LE(turned, (GameLayer::kTurnSlow + (GameLayer::kTurnFast - GameLayer::kTurnSlow) * 0.1f / GameLayer::kTurnRamp) * 0.1f);
    release(Control::Left);
    EXPECT_FALSE(release(Control::Left));  // not held any more: not the game's
}

TEST_F(GameControlsTest, FireShootsAlongTheAimAndSwapRotatesTheBalls)
{
    shooter->setRotation(-180);  // straight up
    const int before = flying();
    ASSERT_TRUE(press(Control::Fire));
    EXPECT_EQ(flying(), before + 1);
    EXPECT_FLOAT_EQ(shooter->getRotation(), -180);
    int fireEffects = 0;
    for (Node* c : game->getChildren()) fireEffects += dynamic_cast<ParticleSystem*>(c) && c->getZOrder() == 600;
    EXPECT_EQ(fireEffects, 1);
    stepSeconds(0.3f);

    Ball* loaded = shooter->currentBall;
    Ball* next = shooter->nextBall;
    const int flyingNow = flying();
    ASSERT_TRUE(press(Control::Swap));
    EXPECT_EQ(shooter->currentBall, next);
    EXPECT_NE(shooter->currentBall, loaded);
    EXPECT_EQ(flying(), flyingNow);
}

TEST_F(GameControlsTest, StickAndHoveringPointerAim)
{
    const Vec2 c = shooter->getPosition();
    const struct {
        const char* what;
        bool stick;
        Vec2 v;
        float rotation;
    } cases[] = {
        {"stick right", true, {1, 0}, -90},   {"stick up", true, {0, 1}, -180},  {"stick down-left", true, {-0.7071f, -0.7071f}, 45},
        {"pointer above", false, c + Vec2(0, 200), -180}, {"pointer right", false, c + Vec2(300, 0), -90},
    };
    for (const auto& k : cases) {
        EXPECT_TRUE(k.stick ? keys()->dispatchAim(k.v) : keys()->dispatchHover(k.v)) << k.what;
        EXPECT_NEAR(shooter->getRotation(), k.rotation, 1e-3) << k.what;
    }
    // Over the swap square the aim stays; hovering never fires.
    const int before = flying();
    keys()->dispatchHover(c + Vec2(20, -20));
    EXPECT_NEAR(shooter->getRotation(), -90, 1e-3);
    EXPECT_EQ(flying(), before);
}

TEST_F(GameControlsTest, PauseTogglesInterruptOnlyPausesAndPausedPlayLeavesTheControlsToTheFocus)
{
    const int playing = manager()->gameStatus;
    ASSERT_TRUE(press(Control::Pause));
    EXPECT_EQ(manager()->gameStatus, 4);
    EXPECT_TRUE(game->pauseLayer);
    // Paused: turning, firing and swapping are not the game's (the overlay's buttons take the arrows).
    shooter->setRotation(10);
    Ball* loaded = shooter->currentBall;
    // Fire and Swap find no focus shown yet to press; Left and Right then show it on the overlay.
    MenuFocus* focus = Director::getInstance()->getMenuFocus();
    for (Control c : {Control::Fire, Control::Swap}) EXPECT_FALSE(press(c)) << controlName(c);
    EXPECT_FALSE(focus->isShown());
    for (Control c : {Control::Left, Control::Right}) EXPECT_TRUE(press(c)) << controlName(c);
    EXPECT_TRUE(focus->isShown());
    EXPECT_FALSE(keys()->dispatchAim(Vec2(1, 0)));
    EXPECT_FALSE(keys()->dispatchHover(shooter->getPosition() + Vec2(0, 200)));
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(shooter->getRotation(), 10);
    EXPECT_EQ(shooter->currentBall, loaded);

    EXPECT_TRUE(press(Control::Interrupt));  // a gamepad lost while paused: stays paused
    EXPECT_EQ(manager()->gameStatus, 4);
    ASSERT_TRUE(press(Control::Pause));
    EXPECT_EQ(manager()->gameStatus, playing);
    EXPECT_FALSE(game->pauseLayer);
    ASSERT_TRUE(press(Control::Interrupt));  // while playing: pauses
    EXPECT_EQ(manager()->gameStatus, 4);
    EXPECT_TRUE(game->pauseLayer);
}

// A turn key held into a pause does nothing while paused; let go meanwhile, the turn is over.
TEST_F(GameControlsTest, ATurnHeldIntoAPauseEndsWithItsRelease)
{
    shooter->setRotation(0);
    press(Control::Right);
    press(Control::Pause);
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(shooter->getRotation(), 0);
    EXPECT_TRUE(release(Control::Right));
    press(Control::Pause);
    const float resumed = shooter->getRotation();
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(shooter->getRotation(), resumed);
}

} // namespace
