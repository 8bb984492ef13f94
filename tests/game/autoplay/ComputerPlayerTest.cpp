// The computer player on a real level manager: it waits for the loaded ball, then turns the shooter
// and fires through the director's input queue, as a finger would.
#include "Classes/autoplay/ComputerPlayer.h"
#include "game/shooting/ShotFixture.h"

namespace {

class ComputerPlayerTest : public ShotFixture {
protected:
    void SetUp() override
    {
        ShotFixture::SetUp();
        // The game scene's touch handling and the level's ticks, as a started level has them.
        layer->setTouchTargeted(-1, true);
        layer->setTouchEnabled(true);
        lm->motion.remainBallNum = 0;
        lm->ballRollingIn();
    }
};

TEST_F(ComputerPlayerTest, clearsAPairThroughTheInputQueue)
{
    DLinkList* chain = makeChain({{G, 100}, {Y, 128}, {R, 156}, {R, 184}, {Y, 212}, {G, 240}});
    lm->shooter->currentBall->resetBallType(BallType(R));
    lm->shooter->nextBall->resetBallType(BallType(B));
    ComputerPlayer player(*skillByName("expert"), 1);
    int taps = 0;
    player.setTap([&](const engine::Vec2& at) {
        ++taps;
        ComputerPlayer::directorTap(at);  // into the input queue, dispatched with the next frame
    });
    for (int frame = 0; frame < 120 && chain->GetLength() == 6; ++frame) {
        player.step(*lm, kFrame);
        step();
    }
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(player.shots(), 1);
    EXPECT_EQ(coloursOf(chain), (std::vector<int>{G, Y, Y, G}));
    EXPECT_EQ(score(), 30);
}

TEST_F(ComputerPlayerTest, waitsWhileTheLevelIsPaused)
{
    makeChain({{R, 156}, {R, 184}});
    lm->pauseGame();
    ComputerPlayer player(*skillByName("expert"), 1);
    int taps = 0;
    player.setTap([&](const engine::Vec2&) { ++taps; });
    for (int frame = 0; frame < 120; ++frame) {
        player.step(*lm, kFrame);
        step();
    }
    EXPECT_EQ(taps, 0);
}

} // namespace
