#pragma once
// The computer player's judgement: for the ball it holds (and, when it swaps, the waiting one) it
// follows candidate shots along the board it sees, works out where each would land by the game's
// rules (hit distance, insertion side, runs of three, gaps that close and clear again, function
// balls set off), and picks the shot worth most.
//
// Angles in degrees counter-clockwise from +x; distances in design units.
#include "Classes/autoplay/BoardView.h"
#include "Classes/autoplay/Skill.h"

#include <vector>

class ShotChooser {
public:
    // What one shot would do.
    struct Outcome {
        int chain = -1;    // the chain it meets, -1 for a miss
        int hit = -1;      // the ball it meets (index into that chain's seen balls)
        int cleared = 0;   // balls removed by the shot and the chain reaction it sets off
        int combos = 0;    // clears after the first in that reaction
        int run = 0;       // balls of the shot's colour it joins, itself included
        float value = 0;   // what the shot is worth to this player
    };
    struct Choice {
        float angle = 90;
        bool swap = false;  // swap first, then fire the ball that comes into the mouth
        Outcome outcome;
    };

    explicit ShotChooser(const Skill& skill) : skill_(skill) {}

    Choice choose(const BoardView& view) const;
    // The best shot of the loaded ball, with no swap first (what comes after a swap).
    Choice chooseLoaded(const BoardView& view) const;
    // While a ball it fired is still on its way into `chain` at about `index`: the best shot of the
    // loaded ball among those that land well behind it (or on another chain), which that ball
    // cannot change. Two-shot planners only; others get the plain best shot of the loaded ball.
    Choice chooseBehind(const BoardView& view, int chain, int index) const;
    // The outcome of firing a ball of colour and kind (0 = plain) along angle.
    Outcome evaluate(const BoardView& view, int colour, int kind, float angle) const { return evaluate(view, colour, kind, angle, nullptr); }
    // The angles worth trying: at every seen ball where the shot would meet it, and just behind and
    // ahead of it.
    std::vector<float> candidates(const BoardView& view) const;

    static constexpr float kFlightStep = 35;   // a fired ball moves this far per frame
    static constexpr float kHitDistance = 56;  // to a chain ball's curve point, inclusive
    static constexpr float kMouth = 78;        // where the fired ball starts

private:
    struct Landing;
    struct Item;
    struct Row;
    struct Reach;
    Choice bestFor(const BoardView& view, int colour, int kind) const;
    bool land(const BoardView& view, float angle, Landing& out) const;
    float ballWorth(const BoardView& view, const SeenChain& chain, const SeenBall& b) const;
    float powerWorth(const BoardView& view, const SeenChain& chain, const SeenBall& b) const;
    // With `rest`, also the chain the shot leaves behind when it slides into one (rest->chain stays
    // -1 otherwise).
    Outcome evaluate(const BoardView& view, int colour, int kind, float angle, Row* rest) const;
    Outcome insertion(const BoardView& view, const Landing& l, int colour, int kind, Row* rest) const;
    Outcome settle(const BoardView& view, Row& row, std::size_t s, int colour) const;
    static Row rowOf(const BoardView& view, int chain, const std::vector<int>& indices);
    static bool slidesInAhead(const BoardView& view, const Landing& l);
    // The ball a plain shot landing at l slides in next to: a function ball beside the one met takes it.
    static int takenBy(const SeenChain& chain, const Landing& l);
    static std::size_t insertAt(Row& row, int j, bool after, int colour, int kind);
    static void closeGaps(Row& row);
    // Two shots ahead: the first shot of the best pair, the loaded or (after a swap) the waiting ball.
    // With fenceChain >= 0 only shots that land on another chain or behind fenceIndex count.
    Choice plan(const BoardView& view, bool maySwap, int fenceChain = -1, int fenceIndex = 0) const;
    float followUp(const BoardView& view, const Row& row, const Reach& reach, int colour, int kind) const;
    Outcome lightning(const BoardView& view, float angle) const;
    Outcome arrow(const BoardView& view, const Landing& l) const;

    const Skill& skill_;
};
