// What the records count while playing: every cleared run's size and its place in a combo, and a
// fired ball whose arrival cleared a run, as the game layer tallies them.
#include "game/shooting/ShotFixture.h"

namespace {

using RecordsCount = ShotFixture;
using engine::Vec2;

TEST_F(RecordsCount, aClearCountsItsRunAndACombosSecondClearItsPlace)
{
    DLinkList* chain = makeChain({{B, 72}, {R, 100}, {R, 128}, {R, 156}, {R, 184}, {G, 212}});
    lm->clearCheck(nodeAt(chain, 2), true);
    EXPECT_EQ(layer->tally().longestClear, 4);
    EXPECT_EQ(layer->tally().bestCombo, 1);

    lm->chains->removeAllObjects();
    // Red red | blue blue blue | red: the blues, then the three reds as the combo's second clear.
    chain = makeChain({{R, 300}, {R, 328}, {B, 356}, {B, 384}, {B, 412}, {R, 440}});
    lm->clearCheck(nodeAt(chain, 3), true);
    stepSeconds(2.0f);
    ASSERT_TRUE(ballsOf(chain).empty());
    EXPECT_EQ(layer->tally().bestCombo, 2);
    EXPECT_EQ(layer->tally().longestClear, 4) << "the longest stays";
    EXPECT_EQ(layer->tally().ballsHit, 0) << "no shot took part";
}

TEST_F(RecordsCount, aShotCountsAsAHitOnlyWhenItsArrivalClearsARun)
{
    const struct {
        int colour;
        int hits;
    } cases[] = {{G, 0}, {R, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        lm->chains->removeAllObjects();
        lm->motion.pushCollisionPairs->removeAllObjects();
        const int before = layer->tally().ballsHit;
        DLinkList* chain = makeChain({{B, 100}, {R, 200}, {R, 228}, {B, 300}});
        flyingBall(c.colour, pointAt(200) + Vec2(0, -40), 90);
        lm->checkFlyingBallUpdate(0.025f);
        stepSeconds(1.0f);
        EXPECT_EQ(layer->tally().ballsHit - before, c.hits);
        EXPECT_EQ(ballsOf(chain).size(), c.hits ? 2u : 5u);
    }
}

} // namespace
