#pragma once
// The shapes that tell balls apart without colour: one symbol per ball colour, one icon per
// function-ball kind. Each is a signed distance in a unit square (-1..1, y down).
#include "Canvas.h"

#include <string>

namespace gen {

constexpr int kColourCount = 7;

// Ball colour 1..7 (yellow, light blue, red, grey, magenta, blue, green); the game tints icons and
// trails with the same values.
Rgba ballColour(int colour);
// Distance to colour's symbol (star, triangle, heart, crescent, diamond, ring, plus).
float symbolDistance(int colour, V2 p);

enum class Icon { Pause, Bomb, Backward, Goal, Colour, Lightning, SameColour, SlowDown, Aim, Arrow };
constexpr int kIconCount = 10;
// The name the kind has in picture names: "pause", "bomb", ... "samecolor", "slowdown", ...
std::string iconName(Icon icon);
// Distance to the icon's shape.
float iconDistance(Icon icon, V2 p);

// Draws an icon of `size` pixels across centred at c: fill, then an outline of `outline` pixels.
void drawIcon(Canvas& canvas, Icon icon, V2 c, float size, Rgba fill, Rgba outlineColour, float outline);
// The colourful look of the colour ball's icon (a rainbow by angle); the fill of other super icons.
void drawRainbowIcon(Canvas& canvas, Icon icon, V2 c, float size, Rgba outlineColour, float outline);

} // namespace gen
