// The shooter: firing rate, swap area, colour rule, aim line, arrow conversions, lightning bolts.
#include "game/shooting/ShotFixture.h"

#include <set>

namespace {

// Drives the shooter by touches and direct calls, then reads back its three ball slots, the
// flying-ball list and the recorded sounds. A shot sends the loaded ball into flight and moves the
// other two up one slot, while a swap passes the loaded ball round to the third slot. Both animate
// over several frames, so the tests step the director before they read positions and scales. The
// colour tests add hand-made chains and check which colours the shooter may then hand out. The aim
// line and the lightning bolt are timed by counting frames of 1/60 s.
class ShooterTest : public ShotFixture {
protected:
    // The base set-up has to run first, because it creates the level manager and the shooter
    // fetched here. Firing is then switched on by hand, and one frame runs before the test body
    // starts.
    void SetUp() override
    {
        ShotFixture::SetUp();
        shooter = lm->shooter;
        shooter->canShoot = 1;
        step();
    }
    Shooter* shooter = nullptr;
};

TEST_F(ShooterTest, twoTouchesFiftyMillisecondsApartFireOnce)
{
    // The shooter stands at (400, 100). Flight angles run counterclockwise from the right, while
    // the rotation is 0 when the mouth points down, so straight up is flight angle 90 but rotation
    // -180.
    EXPECT_TRUE(shooter->handleTouch(engine::Vec2(400, 600)));  // straight up
    EXPECT_FLOAT_EQ(shooter->getRotation(), -180.0f);
    ASSERT_EQ(lm->flyingBalls->count(), 1u);
    EXPECT_FLOAT_EQ(lm->flyingBalls->objectAtIndex(0)->flyAngle, 90.0f);
    steps(3);  // 0.05 s
    shooter->handleTouch(engine::Vec2(800, 100));  // straight right: turns, fires nothing
    EXPECT_FLOAT_EQ(shooter->getRotation(), -90.0f);
    EXPECT_EQ(lm->flyingBalls->count(), 1u);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/ydshootsnd.mp3"});
    // Three frames and these four make 7/60 s, about 0.117 s since the shot, so the reload is over
    // and the same touch now fires.
    steps(4);  // past the 0.1 s reload
    shooter->handleTouch(engine::Vec2(800, 100));
    EXPECT_EQ(lm->flyingBalls->count(), 2u);
}

TEST_F(ShooterTest, firedBallLeavesFromTheMouthAndTheNextOneMovesIn)
{
    Ball* loaded = shooter->currentBall;
    Ball* waiting = shooter->nextBall;
    Ball* third = shooter->thirdBall;
    shooter->handleTouch(engine::Vec2(400, 600));
    EXPECT_EQ(lm->flyingBalls->objectAtIndex(0), loaded);
    // The mouth is 78 from the shooter's centre, so aiming up from y = 100 puts the ball at y =
    // 178.
    EXPECT_EQ(loaded->getPosition(), engine::Vec2(400, 178));  // 78 along the aim
    EXPECT_EQ(loaded->getZOrder(), 300);
    EXPECT_NE(loaded->getUserObject(), nullptr);                  // its trail
    EXPECT_EQ(shooter->currentBall, waiting);
    EXPECT_EQ(shooter->nextBall, third);
    EXPECT_TRUE(waiting->movingIn);
    // Eight frames, about 0.13 s, are enough for the waiting ball to reach the mouth at full size.
    steps(8);
    EXPECT_FALSE(waiting->movingIn);
    EXPECT_TRUE(waiting->ready);
    EXPECT_EQ(waiting->getPosition(), engine::Vec2(400, 178));
    EXPECT_FLOAT_EQ(waiting->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(third->getScale(), 0.4f);
    EXPECT_EQ(third->getPosition(), engine::Vec2(400, 100));
}

// A shooter missing one of its three balls (not yet loaded, or let go of) fires nothing and stays
// ready, rather than reaching through the missing ball.
TEST_F(ShooterTest, aMissingBallFiresNothing)
{
    // Pointers to members let one loop empty each slot in turn. The ball is put back at the end of
    // a round, so exactly one is missing at a time.
    Ball* Shooter::*const slots[] = {&Shooter::currentBall, &Shooter::nextBall, &Shooter::thirdBall};
    for (Ball* Shooter::*slot : slots) {
        Ball* kept = shooter->*slot;
        shooter->*slot = nullptr;
        shooter->shoot();
        EXPECT_EQ(lm->flyingBalls->count(), 0u);
        EXPECT_TRUE(shooter->canShoot);
        EXPECT_TRUE(sounds().empty());
        shooter->*slot = kept;
    }
    shooter->shoot();
    EXPECT_EQ(lm->flyingBalls->count(), 1u) << "with all three it fires";
}

TEST_F(ShooterTest, theSwapSquareIncludesItsEdgesAndNeverFires)
{
    struct Case {
        float dx, dy;
        bool swaps;
    } cases[] = {{60, 0, true}, {-60, 60, true}, {0, -60, true}, {60.01f, 0, false}, {0, 60.5f, false}};
    for (const Case& c : cases) {
        for (bool canShoot : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << (canShoot ? " ready" : " disabled"));
            // Twelve frames, 0.2 s, let the moves begun by the previous case finish, and the
            // flying list is emptied so that the count below belongs to this case alone.
            steps(12);
            lm->flyingBalls->removeAllObjects();
            shooter->canShoot = canShoot;
            Ball* loaded = shooter->currentBall;
            Ball* waiting = shooter->nextBall;
            const bool claimed = shooter->handleTouch(shooter->getPosition() + engine::Vec2(c.dx, c.dy));
            // A touch that swaps returns false, and one outside the square returns true even when
            // firing is disabled.
            EXPECT_EQ(claimed, !c.swaps);
            // The waiting ball moves up after a swap or a shot, but only a swap puts the loaded
            // ball in the third slot.
            EXPECT_EQ(shooter->currentBall == waiting, c.swaps || canShoot);
            EXPECT_EQ(shooter->thirdBall == loaded, c.swaps);
            EXPECT_EQ(lm->flyingBalls->count(), !c.swaps && canShoot ? 1u : 0u);
        }
    }
}

TEST_F(ShooterTest, threeSwapsBringTheBallsBack)
{
    // Stored from third to loaded. After one swap balls[1] is loaded and balls[2], loaded before,
    // has shrunk to 0.25 in the third slot.
    Ball* balls[3] = {shooter->thirdBall, shooter->nextBall, shooter->currentBall};
    shooter->swapBall();
    steps(7);
    EXPECT_EQ(shooter->currentBall, balls[1]);
    EXPECT_FLOAT_EQ(balls[1]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(balls[2]->getScale(), 0.25f);
    shooter->swapBall();
    steps(7);
    shooter->swapBall();
    steps(7);
    EXPECT_EQ(shooter->thirdBall, balls[0]);
    EXPECT_EQ(shooter->nextBall, balls[1]);
    EXPECT_EQ(shooter->currentBall, balls[2]);
    // Nothing has turned the shooter here, so its mouth is still straight below the centre.
    EXPECT_EQ(balls[2]->getPosition(), shooter->getPosition() + engine::Vec2(0, -78));
    EXPECT_EQ(sounds().size(), 3u);
}

TEST_F(ShooterTest, colourRuleFollowsTheChainOnceEveryBallIsEmitted)
{
    // Before the last emission any colour comes.
    std::set<int> before;
    // The fixture seeds the random numbers, so these draws repeat from run to run; a hundred are
    // plenty for all seven colours to turn up.
    for (int i = 0; i < 100; ++i) before.insert(shooter->getAllowedColorBall()->type);
    EXPECT_EQ(before.size(), 7u);

    DLinkList* chain = makeChain({{R, 100}, {B, 128}, {R, 156}});
    // G is not in the chain and has to be replaced, while R is and has to stay.
    shooter->currentBall->resetBallType(BallType(G));
    shooter->nextBall->resetBallType(BallType(R));
    shooter->checkColor(chain);
    EXPECT_TRUE(shooter->chainColorsKnown);
    EXPECT_TRUE(shooter->currentBall->type == R || shooter->currentBall->type == B);
    EXPECT_EQ(shooter->currentBall->getParent(), layer);
    EXPECT_EQ(shooter->nextBall->type, R);  // allowed balls stay
    std::set<int> after;
    for (int i = 0; i < 200; ++i) after.insert(shooter->getAllowedColorBall()->type);
    EXPECT_EQ(after, (std::set<int>{R, B}));

    // An empty chain switches the rule off rather than leave no colour.
    DLinkList* empty = makeChain({});
    shooter->checkColor(empty);
    EXPECT_FALSE(shooter->chainColorsKnown);
}

// Balls pushed back past the start come out again in colours the last check never saw: the shooter
// must not go on handing out only the colours of that check.
TEST_F(ShooterTest, ballsPushedBackToBeEmittedAgainLiftTheColourRule)
{
    DLinkList* chain = makeChain({{R, 10}, {R, 38}, {B, 66}});
    lm->motion.remainBallNum = 0;
    shooter->checkColor(chain);
    ASSERT_TRUE(shooter->chainColorsKnown);
    // Moving the rear ball from 10 to -10 takes it off the path and back into the count still to
    // emit. The others, at 38 and 66, would stay on the path even if moved 20 back.
    lm->motion.pushBallFrom(chain, nodeAt(chain, 0)->ball, -20);
    ASSERT_EQ(lm->motion.remainBallNum, 1);
    std::set<int> colours;
    for (int i = 0; i < 100; ++i) colours.insert(shooter->getAllowedColorBall()->type);
    EXPECT_EQ(colours.size(), 7u);
}

TEST_F(ShooterTest, aLoadedBallOfAVanishedColourIsReplacedEvenWhileMovingIn)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}});
    // Set before the shot, because this is the ball that becomes the loaded one and is still
    // moving in when the colours are checked.
    shooter->nextBall->resetBallType(BallType(G));
    shooter->shoot();
    Ball* moving = shooter->currentBall;
    ASSERT_TRUE(moving->movingIn);
    shooter->checkColor(chain);
    EXPECT_NE(shooter->currentBall, moving);
    EXPECT_TRUE(shooter->currentBall->type == R || shooter->currentBall->type == B);
    EXPECT_FALSE(moving->movingIn);
    EXPECT_EQ(moving->active, 0.0f);  // parked
    steps(8);
    // The shooter is placing its balls again: the new loaded ball sits in the mouth.
    EXPECT_EQ(shooter->currentBall->getPosition(), shooter->getPosition() + engine::Vec2(0, -78));
}

TEST_F(ShooterTest, twoAimBallsGiveTwentyEightSecondsOfAimLine)
{
    shooter->enableAim(14);
    shooter->enableAim(14);
    EXPECT_FLOAT_EQ(shooter->aimTime, 28.0f);
    ASSERT_NE(layer->getChildByTag(Shooter::kAimLineTag), nullptr);
    shooter->setRotation(-135);
    step();
    EXPECT_FLOAT_EQ(layer->getChildByTag(Shooter::kAimLineTag)->getRotation(), -135.0f);
    // Starts at 1 for the frame already stepped above. 28 s is 1680 frames, so the cap of 2000
    // only ends the loop if the line never goes.
    int frames = 1;
    while (layer->getChildByTag(Shooter::kAimLineTag) && frames < 2000) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 28.0, 2.0 / 60);
    EXPECT_EQ(shooter->aimTime, 0.0f);
}

TEST_F(ShooterTest, lightningBoltPlaysElevenPassesThenGoes)
{
    // The running time depends on the number of frames, so all six pictures must exist under these
    // names.
    registerFrames({"sbglight1.png", "sbglight2.png", "sbglight3.png", "sbglight4.png", "sbglight5.png", "sbglight6.png"});
    const std::size_t before = layer->getChildrenCount();
    shooter->createLightning(engine::Color3B(176, 226, 255), 0.7f, -30);
    ASSERT_EQ(layer->getChildrenCount(), before + 1);
    engine::Node* bolt = layer->getChildren().back();
    EXPECT_EQ(bolt->getZOrder(), 600);
    EXPECT_FLOAT_EQ(bolt->getRotation(), -30.0f);
    EXPECT_FLOAT_EQ(bolt->getScaleX(), 2.0f);
    EXPECT_EQ(bolt->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/ydlightsnd.mp3"});
    stepSeconds(0.95f);  // 11 passes of 6 frames at 0.015 s: 0.99 s
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
    // Brings the total to 63 frames, 1.05 s, just past the 0.99 s the bolt lasts; the check before
    // it came at 0.95 s.
    stepSeconds(0.1f);
    EXPECT_EQ(layer->getChildrenCount(), before);
}

TEST_F(ShooterTest, soundsStayOffWithTheSwitch)
{
    // The switch sits on a shared object, but the fixture turns it on again in each set-up, so
    // later tests are not affected. The ball counted below shows that the shot itself still
    // happens.
    sharedKivUserDefaultManager()->soundEffectOn = false;
    shooter->shoot();
    shooter->swapBall();
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(lm->flyingBalls->count(), 1u);
}

} // namespace
