// A short fixed-seed share of the soak (tools/soak): the scripted player on every level once, and on
// the plays that once went wrong, with the chain check and the track watch on every frame. Each
// play must end, won or lost, within the soak's frame limit.
#include "Classes/autoplay/HeadlessSession.h"
#include "tools/soak/SoakPlay.h"

#include "engine/base/Log.h"
#include "support/HeadlessPlayRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Play {
    int level;
    long seed;
};

class SoakShare : public HeadlessPlayRoot {
protected:
    void expectEnds(const Play& p)
    {
        const soak::PlayResult r = soak::playLevel(p.level, p.seed, kFrameLimit);
        EXPECT_TRUE(r.outcome == soak::PlayResult::Won || r.outcome == soak::PlayResult::Lost)
            << "level " << p.level << " seed " << p.seed << ": " << soak::outcomeName(r.outcome) << " after "
            << r.frames << " frames: " << r.fault;
    }
    static constexpr int kFrameLimit = 21600;
};

// Plays the soak once reported: balls passing each other (a long push, an attraction pull, the
// roll-out), a fired ball landing after the finish began (it then rolled on into the hole), shots
// at the rear that held the chain back for ever, a shot that cleared the last balls while they
// rolled out into the hole (the roll-out then never ended), and the cases from the field.
TEST_F(SoakShare, PlaysThatOnceWentWrongEnd)
{
    const std::vector<Play> plays = {
        {9, 34890893}, {35, 6695930}, {43, 1161216},  {23, 20146981},
        {47, 25650849}, {27, 75993759}, {43, 73020969}, {21, 85874101}, {10, 30261272}, {38, 58262564},
    };
    for (const Play& p : plays) expectEnds(p);
}

// A shot in flight as the front reached the hole cleared the last balls: the roll-out had nothing
// left to roll in and never ended. Played first, from a fresh profile, as the soak played it.
TEST_F(SoakShare, ChainClearedDuringTheRollOutStillEndsTheLevel) { expectEnds({9, 70442007}); }

TEST_F(SoakShare, EveryLevelOnceEnds)
{
    for (int level = 1; level <= 48; ++level) expectEnds({level, 20261224L + level});
}

} // namespace
