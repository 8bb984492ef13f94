// The computer player's choice on small hand-made boards: a straight track along y = 300 (index i at
// x = 100 + 2i), the shooter below it at (640, 100).
#include "Classes/autoplay/ComputerPlayer.h"
#include "Classes/base/GamePi.h"
#include "Classes/autoplay/ShotChooser.h"
#include "Classes/chain/Ball.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;

constexpr int R = Color3, B = Color2, G = Color7, Y = Color1, P = Color5;

struct Place {
    int colour;
    int index;
    int kind = 0;
};

BoardView board(const std::vector<Place>& balls, int loaded, int next = 0, int loadedKind = 0)
{
    BoardView v;
    v.playing = true;
    SeenChain c;
    for (int i = 0; i < 600; ++i) c.path.push_back(Vec2(100.0f + 2.0f * i, 300.0f));
    for (const Place& p : balls) c.balls.push_back({c.path[std::size_t(p.index)], p.index, p.colour, p.kind});
    v.chains.push_back(c);
    v.shooter.at = Vec2(640, 100);
    v.shooter.loadedColour = loaded;
    v.shooter.loadedKind = loadedKind;
    v.shooter.nextColour = next ? next : loaded;
    v.shooter.loadedReady = true;
    return v;
}

// Touching balls from index `from`, one colour each.
std::vector<Place> touching(int from, std::initializer_list<int> colours)
{
    std::vector<Place> out;
    for (int c : colours) {
        out.push_back({c, from});
        from += 28;
    }
    return out;
}

const Skill& skill(const char* name) { return *skillByName(name); }

TEST(ShotChooser, clearsThePairOfItsColour)
{
    const BoardView v = board(touching(40, {B, G, Y, R, R, Y, G, B, P, G}), R);
    for (const char* s : {"novice", "casual", "expert"}) {
        const ShotChooser::Choice c = ShotChooser(skill(s)).choose(v);
        EXPECT_FALSE(c.swap) << s;
        EXPECT_EQ(c.outcome.cleared, 3) << s;
        EXPECT_EQ(c.outcome.run, 3) << s;
    }
}

TEST(ShotChooser, expertPrefersTheShotWhoseGapClosesIntoACombo)
{
    // Red pair A (indices 40..) ends between two blues that join three once it is gone; red pair B
    // (further on) between a yellow and a green.
    std::vector<Place> balls = touching(40, {Y, B, B, R, R, B, Y, G, P, Y, G, R, R, G, P});
    const BoardView v = board(balls, R);
    const ShotChooser::Choice expert = ShotChooser(skill("expert")).choose(v);
    EXPECT_EQ(expert.outcome.combos, 1);
    EXPECT_EQ(expert.outcome.cleared, 6);
    // Without weighing combos both pairs look alike: three balls, no reaction foreseen.
    const ShotChooser::Choice casual = ShotChooser(skill("casual")).choose(v);
    EXPECT_EQ(casual.outcome.cleared, 3);
    EXPECT_EQ(casual.outcome.combos, 0);
}

TEST(ShotChooser, expertClearsThePairThatLeavesItsWaitingBallAClear)
{
    // Two red pairs worth the same: the first (indices 2, 3) between a blue and a green, the second
    // (8, 9) between two yellows that close into a pair once it is gone, a pair the waiting yellow
    // then clears.
    const BoardView v = board(touching(40, {G, B, R, R, G, B, G, Y, R, R, Y, P}), R, Y);
    const ShotChooser::Choice expert = ShotChooser(skill("expert")).choose(v);
    EXPECT_FALSE(expert.swap);
    EXPECT_EQ(expert.outcome.cleared, 3);
    EXPECT_GE(expert.outcome.hit, 7) << "the pair between the yellows";
    // One shot at a time, the first of two equal shots is as good as the other.
    const ShotChooser::Choice casual = ShotChooser(skill("casual")).choose(v);
    EXPECT_EQ(casual.outcome.cleared, 3);
    EXPECT_LE(casual.outcome.hit, 4);
}

TEST(ShotChooser, whileABallSlidesInTheExpertOnlyShootsWellBehindIt)
{
    // Red pairs at indices 3, 4 and 9, 10; a ball still on its way to index 40 + 10 * 28.
    const BoardView v = board(touching(40, {G, B, Y, R, R, G, B, Y, G, R, R, G, P}), R);
    const ShotChooser expert(skill("expert"));
    const int sliding = v.chains[0].balls[10].index;
    const ShotChooser::Choice behind = expert.chooseBehind(v, 0, sliding - 3 * 28);
    EXPECT_EQ(behind.outcome.cleared, 3);
    EXPECT_LE(behind.outcome.hit, 4);
    // Nothing to clear behind it: no shot worth firing before it lands.
    EXPECT_EQ(expert.chooseBehind(v, 0, v.chains[0].balls[2].index).outcome.cleared, 0);
    // On another chain the fence is no matter.
    EXPECT_EQ(expert.chooseBehind(v, 1, 0).outcome.cleared, 3);
}

TEST(ShotChooser, swapsWhenOnlyTheWaitingBallClears)
{
    const BoardView v = board(touching(40, {B, G, Y, R, R, Y, G, B}), P, R);
    EXPECT_TRUE(ShotChooser(skill("expert")).choose(v).swap);
    EXPECT_TRUE(ShotChooser(skill("casual")).choose(v).swap);
    EXPECT_FALSE(ShotChooser(skill("novice")).choose(v).swap);  // shoots what it holds
}

TEST(ShotChooser, aRunHoldingABombIsWorthMore)
{
    // Two red pairs, the far one holding a bomb ball among touching balls.
    std::vector<Place> balls = touching(40, {Y, R, R, Y, G, P, G, Y, P, G, R, R, G, B, Y, B});
    balls[11].kind = BombBall;
    const ShotChooser::Choice c = ShotChooser(skill("expert")).choose(BoardView(board(balls, R)));
    ASSERT_GE(c.outcome.hit, 0);
    EXPECT_GE(c.outcome.hit, 9) << "aimed at the pair with the bomb";
    EXPECT_EQ(c.outcome.cleared, 3);
}

TEST(ShotChooser, aColourMissingFromTheChainFliesOffRatherThanAddingABall)
{
    const BoardView v = board(touching(40, {B, G, Y, B, G, Y}), P);
    const ShotChooser::Choice c = ShotChooser(skill("expert")).choose(v);
    EXPECT_EQ(c.outcome.chain, -1) << "angle " << c.angle;
    const float atTheChain = float(std::atan2(300 - 100, 292 - 640) * 180 / kGamePi);
    EXPECT_EQ(ShotChooser(skill("expert")).evaluate(v, P, 0, atTheChain).run, 1);
    EXPECT_LT(ShotChooser(skill("expert")).evaluate(v, P, 0, atTheChain).value, c.outcome.value);
}

TEST(ShotChooser, expertStartsARunOfItsColourAtTheRearWhenEveryBallIsOutAndNoneOfItsColoursIsLeft)
{
    // The shooter only offers colours the chain has lost: flying off would go on for ever.
    BoardView v = board(touching(40, {B, G, Y, B, G, Y}), P);
    v.shooter.thirdColour = R;
    v.allOut = true;
    const ShotChooser::Choice c = ShotChooser(skill("expert")).choose(v);
    EXPECT_EQ(c.outcome.chain, 0) << "angle " << c.angle;
    EXPECT_EQ(c.outcome.run, 1);
    EXPECT_LT(c.outcome.hit, 3) << "in the rear half, far from the hole";
    EXPECT_EQ(ShotChooser(skill("casual")).choose(v).outcome.chain, -1);
    // One held colour on the board: no lock, that one is worth waiting for.
    v.shooter.thirdColour = G;
    EXPECT_EQ(ShotChooser(skill("expert")).choose(v).outcome.chain, -1);
}

TEST(ShotChooser, lightningGoesWhereItsBoltsCrossMostBalls)
{
    // A short chain straight above the shooter: the middle bolt (the aim) runs along none of it,
    // but aimed at the chain the three bolts each cross balls.
    const BoardView v = board(touching(200, {B, G, Y, B, G, Y, B}), 0, 0, LightningBall);
    const ShotChooser::Choice c = ShotChooser(skill("expert")).choose(v);
    EXPECT_GE(c.outcome.cleared, 3);
    EXPECT_EQ(ShotChooser(skill("expert")).evaluate(v, 0, LightningBall, 270).cleared, 0);
}

TEST(ShotChooser, insertionSideFollowsTheHitPoint)
{
    // Red at 100 (x 300), blues at 128 and 156; the shooter straight below the red. A blue that meets
    // the red's front half slides in ahead of it, next to the blues, and makes three; one that meets
    // its rear half slides in behind it and joins nothing.
    BoardView v = board(touching(100, {R, B, B, G}), B);
    v.shooter.at = Vec2(300, 100);
    const ShotChooser chooser(skill("expert"));
    const auto at = [&](int index) {
        const Vec2 p = v.chains[0].path[std::size_t(index)];
        return float(std::atan2(p.y - 100, p.x - 300) * 180 / kGamePi);
    };
    EXPECT_EQ(chooser.evaluate(v, B, 0, at(110)).cleared, 3);
    EXPECT_EQ(chooser.evaluate(v, B, 0, at(88)).cleared, 0);
    EXPECT_EQ(chooser.evaluate(v, B, 0, at(88)).hit, 0);
}

TEST(ComputerPlayer, touchPointsStayOnTheScreenOutsideTheSwapSquareAndThePauseButton)
{
    const struct {
        Vec2 shooter;
        float angle;
    } cases[] = {{{640, 360}, 0}, {{640, 360}, 90}, {{640, 360}, 180}, {{640, 360}, 270}, {{1200, 600}, 45},
                 {{1150, 620}, 30}, {{40, 40}, 225}, {{640, 660}, 90}};
    for (const auto& c : cases) {
        const Vec2 p = ComputerPlayer::touchPointFor(c.shooter, c.angle);
        const bool onScreen = p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 720;
        const bool offSquare = std::fabs(p.x - c.shooter.x) > 60 || std::fabs(p.y - c.shooter.y) > 60;
        const bool offPause = std::fabs(p.x - 1175) > 45 || std::fabs(p.y - 670) > 45;
        const float angle = float(std::atan2(p.y - c.shooter.y, p.x - c.shooter.x) * 180 / kGamePi);
        EXPECT_TRUE(offSquare) << c.shooter.x << "," << c.shooter.y << " at " << c.angle;
        if (onScreen || !offPause) {
            EXPECT_TRUE(onScreen && offPause) << c.shooter.x << "," << c.shooter.y << " at " << c.angle;
            EXPECT_NEAR(std::remainder(angle - c.angle, 360.0f), 0, 0.01) << c.angle;
        }
    }
}

TEST(Skill, tableNamesThreeSkillsFromSlowAndRoughToQuickAndExact)
{
    ASSERT_EQ(skillNames(), "novice|casual|expert");
    EXPECT_EQ(skillByName("nobody"), nullptr);
    const auto& t = skillTable();
    for (std::size_t k = 1; k < t.size(); ++k) {
        EXPECT_LT(t[k].reactionSeconds, t[k - 1].reactionSeconds);
        EXPECT_LT(t[k].aimErrorDegrees, t[k - 1].aimErrorDegrees);
    }
}

} // namespace
