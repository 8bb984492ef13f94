#pragma once
// The four worlds: their names and colours, shared by backgrounds, covers, caves, cards and the
// level pictures' tracks.
#include "Canvas.h"

#include <cstdint>
#include <string>

namespace gen {

struct Theme {
    const char* name;
    Rgba groundLight, groundDark;   // background floor
    Rgba grooveLight, grooveDark;   // bottom of the track's channel
    Rgba rimLight, rimDark;         // the raised border of the channel
    Rgba accent;                    // banners, glows
};

// Theme 1..4: forest, desert, glacier, temple.
const Theme& theme(int t);

// Background floor of a theme, w x h pixels (the 960 x 540 pictures, smaller for cards).
Canvas themeGround(int t, int w, int h);

// Scenery pieces, drawn with a soft shadow.
// A pointed leaf of `len` pixels from its stem at `base` along `angle` (radians, y down).
void leaf(Canvas& c, V2 base, float len, float angle, Rgba col);
// A rounded rock of radius r, lit from the top-left; `seed` shapes its outline.
void boulder(Canvas& c, V2 o, float r, Rgba light, Rgba dark, uint64_t seed);
// One piece of a theme's scenery (bush, flowers, cactus, ice crystal, column stump ...) about
// 2 r across, chosen by `kind`.
void scenery(Canvas& c, int theme, V2 o, float r, int kind, uint64_t seed);

} // namespace gen
