#pragma once
// The four worlds: their names and colours, shared by backgrounds, covers, caves, cards and the
// level pictures' tracks.
#include "Canvas.h"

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

} // namespace gen
