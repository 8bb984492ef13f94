#pragma once
// The interface look shared by every screen: glossy buttons with DejaVu labels, round icon buttons,
// wooden-framed panels, title words and soft drop shadows.
#include "Canvas.h"
#include "Font.h"
#include "Raster.h"

#include <functional>
#include <string>

namespace gen {

// Colour schemes of buttons.
struct ButtonColours {
    Rgba top, bottom, rim;
};
ButtonColours greenButton();
ButtonColours orangeButton();
ButtonColours blueButton();
ButtonColours redButton();
ButtonColours purpleButton();

// Drop shadow of a picture's own alpha, drawn under it: blurred, offset and darkened.
Canvas withShadow(const Canvas& c, V2 offset, float blur, float strength = 0.55f);

// Pill-shaped or rounded button with a label; the pressed look is darker and sits 2 pixels lower.
// `radius` < 0 makes the ends fully round.
Canvas labelButton(int w, int h, const std::string& label, ButtonColours colours, bool pressed, float textSize,
                   float radius = -1);
// Round button with an icon drawn by `icon(canvas, centre, size)` in white.
using IconPainter = std::function<void(Canvas&, V2, float)>;
Canvas iconButton(int diameter, ButtonColours colours, const IconPainter& icon, bool pressed);

// Rounded board: gradient face, a rim of `rimWidth` pixels, inner glow at the top.
Canvas panel(int w, int h, Rgba faceTop, Rgba faceBottom, Rgba rim, float rimWidth, float radius);

// A word or line of text as its own picture, sized to the ink plus margins.
Canvas textPicture(const std::string& text, const TextStyle& style, int margin = 6);
// The game's title and heading letters: warm gradient, dark outline, shadow.
TextStyle titleStyle(float size);
// Small labels (Level, Score, Best): cream letters with a brown outline.
TextStyle labelStyle(float size);
// Plain brown words on a light panel (the pause and confirmation panels' hints): no outline, no shadow.
TextStyle panelHintStyle(float size);

// Five-pointed star, filled gold with a highlight (stars of the results and the level buttons).
void drawStar(Canvas& c, V2 centre, float radius, bool lit);
// Padlock icon.
void drawLock(Canvas& c, V2 centre, float size);

// Fills a shape as raised metal or stone: its edge is bevelled over `bevel` pixels and lit from
// the top-left, with a sharp highlight; `dark` and `light` are the colours in shadow and in light.
void emboss(Canvas& c, const std::function<float(V2)>& sdf, float bevel, Rgba dark, Rgba light, float shine = 0.6f);

} // namespace gen
