// Clearing runs of one colour: the run and its gap rule, points and labels, combos and their sounds.
#include "game/shooting/ShotFixture.h"

#include "Classes/ui/KivNumber.h"

namespace {

using ClearTest = ShotFixture;
using engine::Vec2;

TEST_F(ClearTest, threeOfAColourClearOnceForThirtyPointsWithTheMoveSound)
{
    // Each entry is a colour and a place on the path, and balls that touch are 28 steps apart. The
    // pivot is the middle red, so the run has to be followed both ways, and each of its three
    // balls brings 10 points.
    DLinkList* chain = makeChain({{B, 72}, {R, 100}, {R, 128}, {R, 156}, {G, 184}});
    EXPECT_EQ(lm->clearCheck(nodeAt(chain, 2), true), 3);
    EXPECT_EQ(coloursOf(chain), (std::vector<int>{B, G}));
    EXPECT_EQ(score(), 30);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/ydmovesnd.mp3"});
    EXPECT_EQ(lm->matcher.combos, 0);  // blue and green at the gap's ends: no reaction
    EXPECT_TRUE(layer->calls.empty());
}

TEST_F(ClearTest, neighboursOfARunAreAtMostTwentyNineStepsApart)
{
    struct Case {
        // The second ball is at 128, so 157 is 29 steps away and still joins the run, while 158 is
        // 30 away and does not.
        int third;
        bool clears;
    } cases[] = {{157, true}, {158, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.third);
        lm->chains->removeAllObjects();
        DLinkList* chain = makeChain({{R, 100}, {R, 128}, {R, c.third}});
        // Without clearing the gap rule is off: the size the run will have once the gap closes.
        EXPECT_EQ(lm->clearCheck(nodeAt(chain, 0), false), 3);
        // With the third ball out of reach the run counts 2. That is too short to clear, so all
        // three balls stay in the chain.
        EXPECT_EQ(lm->clearCheck(nodeAt(chain, 0), true), c.clears ? 3 : 2);
        EXPECT_EQ(ballsOf(chain).size(), c.clears ? 0u : 3u);
    }
}

TEST_F(ClearTest, aRunStopsAtAColourBallOrAGoalBall)
{
    for (int kind : {ColorBall, GoalBall}) {
        SCOPED_TRACE(kind);
        lm->chains->removeAllObjects();
        DLinkList* chain = makeChain({{R, 100}, {R, 128}, {R, 156, kind}, {R, 184}});
        // The ball at 156 is red as well, but its kind ends the run. Only 100 and 128 count, and
        // the red at 184 behind it is never reached.
        EXPECT_EQ(lm->clearCheck(nodeAt(chain, 1), true), 2);
        EXPECT_EQ(ballsOf(chain).size(), 4u);
    }
    // Other function balls match by their colour.
    DLinkList* chain = makeChain({{R, 100}, {R, 128, AimBall}, {R, 156}});
    EXPECT_EQ(lm->clearCheck(nodeAt(chain, 0), false), 3);
}

TEST_F(ClearTest, theLabelShowsThePointsAtTheMiddleBallOfTheGroupAndDriftsAway)
{
    DLinkList* chain = makeChain({{R, 100}, {R, 128}, {R, 156}, {R, 184}});
    // Group order is the pivot, the balls ahead, then the balls behind: 128, 156, 184, 100.
    lm->clearCheck(nodeAt(chain, 1), true);
    KivNumber* label = nullptr;
    for (engine::Node* n : layer->getChildren())
        if (auto* k = dynamic_cast<KivNumber*>(n)) label = k;
    ASSERT_NE(label, nullptr);
    // The layer drops the label when its animation ends. This reference keeps it alive, so its
    // parent and last position can still be read.
    engine::RefPtr<KivNumber> held = label;
    EXPECT_EQ(label->getCurrentNumber(), 40);
    EXPECT_EQ(label->getZOrder(), 600);
    // The middle is taken in group order: of four balls, index 4 / 2 = 2 is the one at 184,
    // although 184 is the far end of the run on the path.
    EXPECT_EQ(label->getPosition(), pointAt(184));
    // Just before the end the label has nearly finished its rise of 80 and is almost transparent.
    // The fade is read from its parts because they carry the opacity.
    stepSeconds(1.4f);
    EXPECT_GT(label->getPositionY(), 300 + 70.0f);
    ASSERT_FALSE(label->getChildren().empty());
    for (engine::Node* part : label->getChildren()) EXPECT_LT(part->getOpacity(), 30);
    stepSeconds(0.2f);
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_EQ(label->getPosition(), pointAt(184) + Vec2(0, 80));
}

TEST_F(ClearTest, equalColoursAtTheGapsEndsPullTogetherAndClearAsACombo)
{
    // Red red | blue blue blue | red: clearing the blues leaves three reds to meet.
    DLinkList* chain = makeChain({{R, 100}, {R, 128}, {B, 156}, {B, 184}, {B, 212}, {R, 240}});
    lm->clearCheck(nodeAt(chain, 3), true);
    // The reaction is counted as soon as the blues go, before the gap has closed. The reds
    // themselves are cleared later, while time is stepped.
    EXPECT_EQ(lm->matcher.combos, 1);
    stepSeconds(2.0f);
    EXPECT_TRUE(ballsOf(chain).empty());
    // 30 for the three blues, 30 for the three reds and 50 on top for the combo. The 2 in the
    // layer calls is the number of the clear in the series.
    EXPECT_EQ(score(), 30 + 30 + 50);
    EXPECT_EQ(layer->calls, (std::vector<std::string>{"addGold 2", "displayCombos 2"}));
    const auto played = sounds();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "sound/ydmovesnd.mp3");
    EXPECT_EQ(played.back(), "sound/ydcombosnd.mp3");
}

TEST_F(ClearTest, oneOfAColourOnEachSideClosesTheGapWithoutACombo)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}, {B, 156}, {B, 184}, {R, 212}});
    lm->clearCheck(nodeAt(chain, 2), true);
    // The two reds would make a run of only 2, so no reaction is counted, but the gap of 112 steps
    // still shrinks to the normal 28.
    EXPECT_EQ(lm->matcher.combos, 0);
    stepSeconds(2.0f);
    EXPECT_EQ(coloursOf(chain), (std::vector<int>{R, R}));
    EXPECT_EQ(indicesOf(chain)[1] - indicesOf(chain)[0], 28);
    EXPECT_EQ(score(), 30);
}

TEST_F(ClearTest, comboSoundsClimbAndStayOnTheLastFromTheSixthClear)
{
    const char* expected[] = {"sound/ydmovesnd.mp3", "sound/ydcombosnd.mp3", "sound/ydcombo1snd.mp3", "sound/ydcombo2snd.mp3",
                              "sound/ydcombo3snd.mp3", "sound/ydcombo4snd.mp3", "sound/ydcombo4snd.mp3"};
    for (int clear = 1; clear <= 7; ++clear) {
        SCOPED_TRACE(clear);
        lm->chains->removeAllObjects();
        audio()->clearCalls();
        layer->calls.clear();
        DLinkList* chain = makeChain({{R, 100}, {R, 128}, {R, 156}});
        // Setting the counter stands in for the clears before this one. It picks the sound: 0
        // gives the move sound, 5 the last combo sound, and 6 stays on that one.
        lm->matcher.combos = clear - 1;
        lm->clearCheck(nodeAt(chain, 0), true);
        EXPECT_EQ(sounds(), std::vector<std::string>{expected[clear - 1]});
        // The first clear of a series leaves the layer alone. Later ones make two calls, as the
        // combo test above shows for gold and the combo display.
        EXPECT_EQ(layer->calls.size(), clear > 1 ? 2u : 0u);
    }
}

TEST_F(ClearTest, afterTheLastEmissionAClearChecksTheShootersColours)
{
    DLinkList* chain = makeChain({{B, 72}, {R, 100}, {R, 128}, {R, 156}});
    for (int remain : {3, 0}) {
        lm->motion.remainBallNum = remain;
        // Reset on each pass, since the flag stays set once a check has run.
        lm->shooter->chainColorsKnown = 0;
        lm->clearCheck(nodeAt(chain, 1), true);
        EXPECT_EQ(lm->shooter->chainColorsKnown, remain == 0);
        lm->chains->removeAllObjects();
        chain = makeChain({{B, 72}, {R, 100}, {R, 128}, {R, 156}});
    }
    // In the last pass only the blue ball was left after the clear, so the check gave the shooter
    // blue. The chain rebuilt afterwards is not looked at again.
    EXPECT_EQ(lm->shooter->currentBall->type, B);
}

} // namespace
