#pragma once
// A replay: what makes one play of a level happen again exactly. The level, the seed its generator
// was given at the level's start, and every input event with the frame (counted from the level's
// start) in which it reached the game. Played back into the same build, the level ends the same way.
//
// Kept as small versioned text, one item a line:
//   marble-chain replay 1
//   level 5
//   seed 1234567
//   difficulty relaxed       (only when not normal: how the chain was tuned)
//   player expert            (who played: "person" or a computer skill; for reading only)
//   frames 6012              (frames the recording ran, from the level's start)
//   result won 2660          (how the level ended and its score; "unfinished 0" when it did not)
//   event 120 began 7 640.5 300
//   event 120 ended 7 640.5 300
//   event 900 back
//   event 950 press 5        (a control by number: engine::Control)
//   event 990 aim 0.6 0.8    (a stick's direction; "hover X Y" the pointer without a button)
//   end 3f2a9c01             (FNV-1a of every line above, each with its newline)
#include "Classes/profile/Difficulty.h"
#include "Classes/track/LevelCatalogue.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

struct ReplayEvent {
    // Touches, the back and menu keys, keyboard or gamepad controls pressed and released, a stick's
    // aim and the pointer hovering.
    enum class Kind { Began, Moved, Ended, Cancelled, Back, Menu, Press, Release, Aim, Hover };
    unsigned frame = 0;  // frames after the level's start
    Kind kind = Kind::Back;
    int touchId = 0;     // touches: the finger; presses and releases: the control's number
    engine::Vec2 at;     // touches and hovers: design units; aims: the direction
    bool operator==(const ReplayEvent& o) const
    {
        return frame == o.frame && kind == o.kind && touchId == o.touchId && at == o.at;
    }
};

struct Replay {
    static constexpr int kVersion = 1;
    static constexpr int kFirstLevel = 1, kLastLevel = kPlayableLevels;
    // Bounds a file is read within: a person makes a few events a frame and some tens of thousands
    // in a long level; a file beyond them is refused rather than played (its file is at most the
    // replay size cap of engine/base/FileAccess.h, 48 MiB).
    static constexpr unsigned kMaxEventsPerFrame = 256;
    static constexpr unsigned kMaxEvents = 1000000;

    int level = 1;
    std::uint64_t seed = 0;  // 32-bit values (the generator's seed)
    Difficulty difficulty = Difficulty::Normal;
    std::string player = "person";
    unsigned frames = 0;
    enum class Result { Unfinished, Won, Lost };
    Result result = Result::Unfinished;
    int score = 0;
    std::vector<ReplayEvent> events;  // in frame order

    std::string toText() const;
    // The replay in `text`, or false and a one-line reason in `error`: not a replay, another
    // version, a damaged or cut-off file, a level outside 1..48, more events than the bounds above.
    static bool fromText(const std::string& text, Replay& out, std::string& error);

    // Written whole or not at all (engine::writeFileDurably); the error names the file.
    bool save(const std::string& path, std::string& error) const;
    // Read through engine::readFile: a pipe, device, folder or over-large file is refused at once.
    static bool load(const std::string& path, Replay& out, std::string& error);
};
