#pragma once
// Text from the DejaVu fonts, rasterised with stb_truetype into coverage masks, and the label style
// used by buttons and titles (gradient fill, outline, drop shadow).
#include "Canvas.h"

#include <string>

namespace gen {

enum class Face { Bold, Regular, SerifBold };

// Coverage of one line of text. The mask has `pad` empty pixels on every side; `baseline` is the
// baseline row inside the mask.
struct TextMask {
    Mask mask;
    int baseline = 0;
    float inkTop = 0, inkBottom = 0; // rows of the highest and lowest ink
};

// `size`: em size in pixels. `squeeze` narrows the glyphs (1 = as designed). `tracking`: extra
// pixels between letters.
TextMask renderText(const std::string& utf8, Face face, float size, float squeeze = 1.f, float tracking = 0.f,
                    int pad = 0);
// Advance width of the line in pixels.
float textWidth(const std::string& utf8, Face face, float size, float squeeze = 1.f, float tracking = 0.f);
// False when a font file is missing (the generator then stops with a message).
bool fontsAvailable(std::string* missing);

struct TextStyle {
    Face face = Face::Bold;
    float size = 32;
    float squeeze = 1.f;
    float tracking = 0.f;
    Rgba top = hex(0xffffff), bottom = hex(0xffe9a8); // vertical fill gradient over the ink
    float outline = 0;                                 // pixels
    Rgba outlineColour = hex(0x3a1d05);
    V2 shadowOffset = {0, 0};
    float shadowBlur = 0;
    Rgba shadowColour = hex(0, 0.55f);
    float glow = 0;                                    // soft light around the letters, pixels
    Rgba glowColour = hex(0xffffff, 0.6f);
};

// Draws `text` centred on `centre` (the ink's vertical middle). The size shrinks until the text,
// outline included, fits `maxWidth` (0: no limit). Returns the ink's width.
float drawText(Canvas& c, const std::string& text, V2 centre, TextStyle style, float maxWidth = 0);
// Same with the text's left end at x.
float drawTextLeft(Canvas& c, const std::string& text, V2 leftMiddle, TextStyle style, float maxWidth = 0);

// One character for the game to set in a line at run time: the canvas is the character's advance
// (rounded) plus `overhang` pixels on each side, the baseline and the fill's gradient at the same
// rows for every character of one style, so pictures put side by side read as one line.
Canvas glyphPicture(char32_t codepoint, const TextStyle& style, int overhang);

} // namespace gen
