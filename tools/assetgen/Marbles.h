#pragma once
// Ball pictures: the seven rolling marbles, function balls, their icons and the chain's end marker.
// Also used by the help picture.
#include "Canvas.h"
#include "Symbols.h"

namespace gen {

constexpr int kBallSize = 56;   // pixels = design units; the halo sits at (28, 28)
constexpr int kSpinFrames = 48; // one picture cycle is half a turn, the marking repeats twice round

// Colour 1..7 turned `frame` (0..47) steps forward.
Canvas marbleFrame(int colour, int frame, bool symbols = true);
// Its name in the sheet, frame numbers counted from 1: "jklmarb3hd07.png".
std::string spinFrameName(int colour, int frameNo);
// The same frame without the colour-blind symbol, for players who switch the symbols off.
std::string plainSpinFrameName(int colour, int frameNo);
// A function ball over colour 1..7, or the colourless super ball for colour 0.
Canvas functionBall(Icon icon, int colour);
// The chain's end marker.
Canvas markerBall();

// The icon that flares up over a ball turning into a function ball, drawn at the largest size the
// game shows it (five times the 40 pixels it shrinks to).
constexpr int kAppearanceIconSize = 200;
Canvas appearanceIcon(Icon icon);

} // namespace gen
