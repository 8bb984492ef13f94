// The golden plays (tests/golden) come to their recorded end in this build: result, score, frame
// and the game's state. The browser and phone builds check the same list the same way.
#include "support/GoldenPlaysCheck.h"

namespace {

TEST(GoldenPlays, EveryGoldenPlayComesToItsRecordedEnd) { expectGoldenPlays("desktop"); }

TEST(GoldenPlayList, LinesReadBackAsWrittenAndBadOnesAreNamed)
{
    GoldenPlay p;
    p.name = "l05-expert";
    p.level = 5;
    p.skill = "expert";
    p.seed = 12;
    p.limit = 600;
    std::vector<GoldenPlay> read;
    std::string error;
    ASSERT_TRUE(readGoldenPlays("# comment\n\n" + p.toLine() + "\n", read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0].recorded);
    p.recorded = true;
    p.end = {Replay::Result::Lost, 550, 4890, 0xc9be7383ec5007f1ull};
    read.clear();
    ASSERT_TRUE(readGoldenPlays(p.toLine(), read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].toLine(), p.toLine());
    EXPECT_EQ(read[0].end, p.end);

    for (const char* bad : {"l01 1 expert 1 21600", "l01 1 expert one 21600 :", "l01 1 expert 1 21600 : drawn 1 2 3",
                            "l01 1 expert 1 21600 : won 1 2", "l01 1 expert 1 21600 7 : won 1 2 3"}) {
        SCOPED_TRACE(bad);
        read.clear();
        error.clear();
        EXPECT_FALSE(readGoldenPlays(std::string("# ok\n") + bad + "\n", read, error));
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

} // namespace
