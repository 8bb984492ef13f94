// The replay file: written and read back whole, and every kind of bad file refused with its reason.
#include "Classes/replay/Replay.h"
#include "engine/base/FileAccess.h"
#include "engine/nodes/Node.h"
#include "game/support/TempAssetFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Builds replays in memory, turns them into text or a file, reads that back, and checks either the
// restored fields or the start of the error. sample() supplies one replay with events of many
// kinds; replaced() edits its text in one place, and resealed() recomputes the closing check sum
// so that a stale sum cannot be the cause of the refusal. crowded() makes replays of a chosen size
// for the event limits. The expected errors quote line numbers, so a change to sample() or to the
// header lines shifts the case table too.
Replay sample()
{
    Replay r;
    r.level = 12;
    // 2^32 - 5, too large for a signed 32-bit int, so a seed read as signed would not come back.
    r.seed = 4294967291u;
    r.result = Replay::Result::Won;
    r.score = 2660;
    r.player = "expert";
    r.frames = 900;
    r.events = {{120, ReplayEvent::Kind::Began, 7, {640.125f, 300.3f}},
                {120, ReplayEvent::Kind::Ended, 7, {640.125f, 300.3f}},
                {500, ReplayEvent::Kind::Back, 0, {}},
                {900, ReplayEvent::Kind::Moved, 1, {1.0e-3f, 719.99f}},
                {900, ReplayEvent::Kind::Press, 5, {}},
                {900, ReplayEvent::Kind::Release, 5, {}},
                {900, ReplayEvent::Kind::Aim, 0, {0.6f, -0.8f}},
                {900, ReplayEvent::Kind::Hover, 0, {12.5f, 700}}};
    return r;
}

TEST(ReplayFile, readsBackWhatItWrote)
{
    const Replay r = sample();
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::fromText(r.toText(), back, error)) << error;
    EXPECT_EQ(back.level, r.level);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.player, r.player);
    EXPECT_EQ(back.frames, r.frames);
    EXPECT_EQ(back.result, Replay::Result::Won);
    EXPECT_EQ(back.score, 2660);
    EXPECT_EQ(back.events, r.events);  // touch places to the last bit
    // Comparing the whole text also covers whatever is written but not compared field by field
    // above.
    EXPECT_EQ(back.toText(), r.toText());
}

// A Normal replay is written as before difficulties; the others name theirs and read it back.
TEST(ReplayFile, namesItsDifficultyUnlessNormal)
{
    Replay r = sample();
    EXPECT_EQ(r.toText().find("difficulty"), std::string::npos);
    for (Difficulty d : {Difficulty::Relaxed, Difficulty::Hard}) {
        r.difficulty = d;
        const std::string text = r.toText();
        // The newlines on both sides make this match a whole line, not part of another one.
        EXPECT_NE(text.find(std::string("\ndifficulty ") + difficultyName(d) + "\n"), std::string::npos);
        Replay back;
        std::string error;
        ASSERT_TRUE(Replay::fromText(text, back, error)) << error;
        EXPECT_EQ(back.difficulty, d);
    }
}

// Changes the first match only. A missing `from` fails the test here and returns the text
// unchanged, so a case whose edit no longer applies is reported instead of passing unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The text with its check sum made right again, so that only the change itself is judged.
std::string resealed(const std::string& text)
{
    // The sum covers everything before the last "end ", and anything after that is dropped. That
    // is why the case with text after the end is not resealed: its extra line would vanish.
    const std::string body = text.substr(0, text.rfind("end "));
    std::uint32_t h = 2166136261u;
    // 32-bit FNV-1a; the multiplication wraps modulo 2^32, and unsigned char keeps bytes above 127
    // from being sign-extended.
    for (unsigned char c : body) h = (h ^ c) * 16777619u;
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", h);
    return body + "end " + sum + "\n";
}

// `count` back-key events, `perFrame` to a frame, in a replay that runs long enough for them.
std::string crowded(unsigned count, unsigned perFrame)
{
    Replay r;
    // Keeps the last event inside the replay: 1000001 events at 4 to a frame end in frame 250000,
    // and `frames` is 250001.
    r.frames = count / perFrame + 1;
    for (unsigned i = 0; i < count; ++i) r.events.push_back(ReplayEvent{i / perFrame, ReplayEvent::Kind::Back, 0, {}});
    return r.toText();
}

TEST(ReplayFile, refusesBadFilesWithTheirReason)
{
    const std::string good = sample().toText();
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty file"},
        {"another program's file", "hello\n", "not a marble-chain replay"},
        {"another version", resealed(replaced(good, "replay 1", "replay 2")), "replay version 2, this program reads version 1"},
        {"level 0", resealed(replaced(good, "level 12", "level 0")), "level 0 is outside 1 to 48"},
        {"level 49", resealed(replaced(good, "level 12", "level 49")), "level 49 is outside 1 to 48"},
        {"a changed touch", replaced(good, "640.125", "640.126"), "damaged: its check sum does not match its contents"},
        {"cut off", good.substr(0, good.size() / 2), "damaged"},
        {"no end line", good.substr(0, good.rfind("end ")), "damaged: cut off before its end line"},
        {"events out of order", resealed(replaced(good, "event 500", "event 100")), "damaged: events out of order (line 9)"},
        {"an event after the last frame", resealed(replaced(good, "frames 900", "frames 800")), "damaged: an event after the last frame"},
        {"an unknown event", resealed(replaced(good, "back", "jump")), "damaged: unknown event \"jump\" (line 9)"},
        {"text after the end", good + "event 1 back\n", "damaged: text after the end line"},
        {"a control out of range", resealed(replaced(good, "press 5", "press 9")), "damaged: bad control (line 11)"},
        {"an aim without its direction", resealed(replaced(good, "aim 0.600000024 -0.800000012", "aim 0.6")), "damaged: bad aim or hover (line 13)"},
        {"no seed", resealed(replaced(good, "seed 4294967291\n", "")), "damaged: level, seed or frame count missing"},
        {"a seed beyond 32 bits", resealed(replaced(good, "seed 4294967291", "seed 4294967296")), "damaged: bad seed (line 3)"},
        {"an unknown result", resealed(replaced(good, "result won", "result drawn")), "damaged: bad result (line 6)"},
        {"an unknown difficulty", resealed(replaced(good, "player expert", "difficulty mild")), "damaged: unknown difficulty \"mild\" (line 4)"},
        {"16,000 events in one frame", crowded(16000, 16000), "more than 256 events in frame 0 (line 263)"},
        {"more events than any play makes", crowded(Replay::kMaxEvents + 1, 4), "more than 1000000 events (line 1000007)"},
    };
    for (const auto& c : cases) {
        Replay out;
        std::string error;
        EXPECT_FALSE(Replay::fromText(c.text, out, error)) << c.what;
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.what << ": " << error;
    }
}

class ReplayFileOnDisk : public TempAssetFolder {};

TEST(ReplayFile, readsFilesAtItsBounds)
{
    // Both limits are inclusive: exactly 256 events in one frame and exactly 1000000 in all are
    // accepted, while the table above refuses one event more in all.
    for (const std::string& text : {crowded(Replay::kMaxEventsPerFrame, Replay::kMaxEventsPerFrame), crowded(Replay::kMaxEvents, 4)}) {
        Replay out;
        std::string error;
        EXPECT_TRUE(Replay::fromText(text, out, error)) << error;
        EXPECT_EQ(out.toText(), text);
    }
    // One event to a frame gives longer text than four: 900000 events carry six-digit frame
    // numbers instead of 600000.
    EXPECT_LE(crowded(Replay::kMaxEvents, 1).size(), engine::fileSizeCap(engine::FileKind::Replay))
        << "a replay within its event bounds fits in the replay file cap";
}

TEST_F(ReplayFileOnDisk, savesWholeAndLoadsOrSaysTheFileIsMissing)
{
    const std::string path = dir + "/last.replay";
    std::string error;
    Replay back;
    // Must run before the save, while the file does not exist yet.
    EXPECT_FALSE(Replay::load(path, back, error));
    EXPECT_EQ(error, "\"" + path + "\" not found");
    ASSERT_TRUE(sample().save(path, error)) << error;
    ASSERT_TRUE(Replay::load(path, back, error)) << error;
    EXPECT_EQ(back.events, sample().events);
    std::ifstream tmp(path + ".tmp");
    // A stream that could not open its file is not good(), so this holds when no such file exists.
    EXPECT_FALSE(tmp.good()) << "the temporary file is left behind";
}

} // namespace
