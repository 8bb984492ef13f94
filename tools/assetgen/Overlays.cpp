// The more-games panel and the exit dialog (files under "exit/", laid out in 800 x 480 units), the
// help pictures and the keyboard focus ring.
#include "Generator.h"
#include "Marbles.h"
#include "Output.h"
#include "Rng.h"
#include "Theme.h"
#include "Ui.h"

namespace gen {

namespace {

// The strings are drawn by description() and, for the first entry, by promo().
struct OtherApp {
    const char* name;
    const char* line;
};

// The ten entries of the more-games list, in list order.
const OtherApp kApps[10] = {
    {"Bubble Garden", "Pop bubbles, grow flowers"},   {"Gem Cascade", "Swap jewels in deep mines"},
    {"Puzzle Isle", "A hundred island puzzles"},      {"Star Hopper", "Jump from planet to planet"},
    {"Fruit Link", "Connect the juicy pairs"},        {"Tile Quest", "Match tiles, find the temple"},
    {"Ocean Match", "Dive with colourful fish"},      {"Sky Blocks", "Stack towers to the clouds"},
    {"Candy Path", "Sweet levels every day"},         {"Word Meadow", "Grow words letter by letter"},
};

// A dark veil that grows denser away from the middle.
Canvas dimmer()
{
    Canvas c(800, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x) {
            // The distance is scaled per axis: 0 at the centre, 1 at the middle of any edge, about
            // 1.41 in a corner. Alpha therefore stays 0.62 up to d = 0.4, is 0.74 at the middle of
            // an edge and reaches its limit of 0.82 just before the corners.
            const float d = V2((float(x) - 400) / 400, (float(y) - 240) / 240).length();
            c.at(x, y) = {0.02f * 0.7f, 0.02f * 0.7f, 0.05f * 0.7f, 0.62f + 0.2f * clamp01(d - 0.4f)};
        }
    return c;
}

// A wooden bar with an optional title; an empty text leaves it plain, which the button background
// and the exit dialog's title bar rely on.
Canvas bar(int w, int h, const std::string& text)
{
    Canvas c(w, h);
    // The half sizes leave 2 pixels free at the sides and 4 above and below, so the rounded edge
    // is not cut by the canvas.
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, V2(float(w) / 2, float(h) / 2), V2(float(w) / 2 - 2, float(h) / 2 - 4), 14); },
              LinearGradient{V2(0, 0), V2(0, float(h)), hex(0xa8642a), hex(0x5c300f)});
    // Taking the absolute value of a distance turns the filled shape into a line: this one is 2
    // pixels wide and centred 3 pixels inside the bar's edge.
    fillShape(c, fullBox(c), [&](V2 p) { return std::fabs(sdRoundBox(p, V2(float(w) / 2, float(h) / 2), V2(float(w) / 2 - 2, float(h) / 2 - 4), 14) + 3) - 1; },
              hex(0xffd08a, 0.5f));
    if (!text.empty()) drawText(c, text, V2(float(w) / 2, float(h) / 2), titleStyle(40), float(w) - 160);
    return c;
}

Canvas closeButton(bool pressed)
{
    return iconButton(64, redButton(), [](Canvas& c, V2 o, float s) {
        // The cross scales with the size iconButton passes: for s = 40 its arms reach 12 pixels
        // from the centre along both axes, with strokes of radius 3.2.
        const float k = s * 0.3f;
        fillShape(c, fullBox(c), [&](V2 p) {
            // The smaller of two distances is the union of the shapes, so both strokes are filled
            // in one go and their crossing is not blended twice.
            return std::min(sdCapsule(p, o - V2(k, k), o + V2(k, k), s * 0.08f), sdCapsule(p, o + V2(-k, k), o + V2(k, -k), s * 0.08f));
        }, hex(0xffffff));
    }, pressed);
}

// An entry of the more-games list; `arrow` false for hosts with no store (nothing to press).
Canvas entryButton(bool pressed, bool withArrow = true)
{
    Canvas c(780, 76);
    const V2 o(390, 38);
    // Only the shadow and the face change when pressed; the plate itself stays put. It ends at y =
    // 71, and the shadow shows 3 pixels below it, or 1 when pressed, still inside the 76 of the
    // canvas.
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, o + V2(0, pressed ? 1.f : 3.f), V2(384, 33), 16); }, hex(0x000000, 0.35f));
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, o, V2(384, 33), 16); }, hex(0x8a4a1a));
    // The face is 3 pixels smaller on every side than the plate under it, which leaves a brown
    // rim. The pressed gradient starts with the colour the normal one ends with, so the whole face
    // darkens.
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, o, V2(381, 30), 14); },
              pressed ? LinearGradient{V2(0, 6), V2(0, 70), hex(0xf2cf8e), hex(0xd8a050)}
                      : LinearGradient{V2(0, 6), V2(0, 70), hex(0xfff6dc), hex(0xf2cf8e)});
    if (!withArrow) return c;
    // The play arrow on the right of every entry.
    fillShape(c, fullBox(c), [&](V2 p) { return sdCircle(p, V2(730, 38), 22); }, hex(0x2f9a1c));
    // The corners average to about (730, 38), the centre of the green disc, so the triangle looks
    // centred although its box lies 3 pixels to the right.
    const std::vector<V2> arrow{V2(723, 26), V2(743, 38), V2(723, 50)};
    fillShape(c, fullBox(c), [&](V2 p) { return sdPolygon(p, arrow); }, hex(0xffffff));
    return c;
}

// Takes n from 1 to 10, as the file names do; it indexes the ten icons with n - 1.
Canvas appIcon(int n)
{
    Canvas c(80, 80);
    // Keeps the colour number within 1 to 7: app 6 gets colour 7, app 7 starts again at 1 and app
    // 10 gets 4.
    const Rgba col = ballColour(n % 7 + 1);
    fillShape(c, fullBox(c), [](V2 p) { return sdRoundBox(p, V2(40, 40), V2(37, 37), 16); }, shade(col, -0.6f));
    fillShape(c, fullBox(c), [](V2 p) { return sdRoundBox(p, V2(40, 40), V2(34, 34), 14); },
              LinearGradient{V2(0, 6), V2(0, 74), shade(col, 0.45f), shade(col, -0.15f)});
    const Icon icons[10] = {Icon::SameColour, Icon::Colour, Icon::Aim, Icon::Arrow, Icon::Goal,
                            Icon::Bomb, Icon::Lightning, Icon::Pause, Icon::SlowDown, Icon::Backward};
    drawIcon(c, icons[n - 1], V2(40, 40), 40, hex(0xffffff), shade(col, -0.7f), 2.5f);
    // The larger of two distances is the overlap of the shapes, so the pale gloss covers only the
    // part of the rounded box above y = 36.
    fillShape(c, fullBox(c), [](V2 p) { return std::max(sdRoundBox(p, V2(40, 40), V2(32, 32), 12), p.y - 36); }, hex(0xffffff, 0.22f));
    return c;
}

// The name and tag line of app n, counted from 1 as in appIcon, so that an icon and a description
// with the same number belong together.
Canvas description(int n)
{
    Canvas c(560, 64);
    TextStyle name = labelStyle(28);
    // Equal top and bottom colours give flat text in place of a gradient, and the label's outline
    // and shadow are taken off.
    name.top = name.bottom = hex(0x5c2a08), name.outline = 0, name.shadowOffset = {0, 0};
    drawTextLeft(c, kApps[n - 1].name, V2(14, 20), name, 520);
    TextStyle line;
    line.face = Face::Regular, line.size = 20, line.top = line.bottom = hex(0x7a4a20);
    drawTextLeft(c, kApps[n - 1].line, V2(14, 47), line, 520);
    return c;
}

// Promotion of the first app of the list, the exit dialog's big picture.
// The exit dialog's picture of our first other game; `link` false for hosts with no store.
Canvas promo(bool link)
{
    Canvas c = themeGround(1, 680, 290);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) c.at(x, y) = mix(c.at(x, y), hex(0x5ab4f0), 0.45f);
    // The seed is fixed, so the pictures with and without a store link have the same bubbles and
    // differ only in their second line of text.
    Rng rng(5);
    for (int i = 0; i < 14; ++i) {
        // With a radius of at most 34 and the 2 pixels added to the box, these ranges keep each
        // bubble whole inside the 680 x 290 picture.
        const V2 p(rng.range(40, 640), rng.range(40, 250));
        const float r = rng.range(16, 34);
        fillShape(c, boxAround(c, p, r + 2), [&](V2 q) { return sdCircle(q, p, r); },
                  RadialGradient{p - V2(r * 0.4f, r * 0.4f), r * 1.4f, hex(0xffffff, 0.9f), ballColour(i % 7 + 1).withAlpha(0.55f)});
    }
    drawText(c, kApps[0].name, V2(340, 110), titleStyle(64), 600);
    TextStyle sub = labelStyle(30);
    drawText(c, link ? "Free to play - tap to get it!" : "Free to play on phones and tablets", V2(340, 190), sub, 600);
    return c;
}

// One job draws the whole folder in sequence. The results of the writes are not checked here
// because Output itself remembers a failure.
void exitFiles(Output& out)
{
    out.png("exit/bgbg.png", dimmer());
    out.png("exit/topmenubg.png", bar(800, 80, "More Games"));
    out.png("exit/buttonbg.png", bar(800, 80, ""));
    out.png("exit/closebtn1.png", closeButton(false));
    out.png("exit/closebtn2.png", closeButton(true));
    out.png("exit/moregamesbtn1.png", entryButton(false));
    out.png("exit/moregamesbtn2.png", entryButton(true));
    out.png("exit/entrynostore.png", entryButton(false, false));
    // Counts from 1 because both the file names and the two drawing functions do.
    for (int n = 1; n <= 10; ++n) {
        out.png("exit/icon" + std::to_string(n) + ".png", appIcon(n));
        out.png("exit/desc" + std::to_string(n) + ".png", description(n));
    }
    // The dialog's title stands on a bar across the top of the frame (centred 31 below its top edge).
    Canvas prompt = panel(800, 480, hex(0xfff1cf), hex(0xf2cf8e), hex(0x8a4a1a), 14, 30);
    // 30 pixels on each side of the 740-wide bar fill the width of 800. The bar has to be drawn
    // before the prompt is written out below.
    prompt.drawImage(bar(740, 52, ""), 30, 5);
    out.png("exit/promptbg.png", prompt);
    out.png("exit/exittitle.png", textPicture("Leave the game?", titleStyle(30), 2));
    out.jpg("exit/bgbgbg.jpg", promo(true), 88);
    out.jpg("exit/promonostore.jpg", promo(false), 88);
    out.png("exit/exitgamebtn1.png", labelButton(180, 66, "Exit", redButton(), false, 30));
    out.png("exit/exitgamebtn2.png", labelButton(180, 66, "Exit", redButton(), true, 30));
    out.png("exit/exitmorebtn1.png", labelButton(180, 66, "More", orangeButton(), false, 30));
    out.png("exit/exitmorebtn2.png", labelButton(180, 66, "More", orangeButton(), true, 30));
    out.png("exit/exitcancelbtn1.png", labelButton(180, 66, "Cancel", greenButton(), false, 30));
    out.png("exit/exitcancelbtn2.png", labelButton(180, 66, "Cancel", greenButton(), true, 30));
}

// The controls a help picture names: the phone's touches, the desktop's mouse, keys and gamepad,
// or the browser's mouse or finger and keys.
enum class Controls { Touch, Desktop, Browser };

// The first line must be set; a null second line marks a row of one line, and help() then leaves
// no room for it.
struct ControlRow {
    const char* what;
    const char* how[2];  // one or two lines
};

// The rules on the left, for the player's device, and every special marble on the right.
Canvas help(Controls controls)
{
    const int w = 1200, h = 690;
    Canvas c = panel(w, h, hex(0xfff6dc), hex(0xf2d8a0), hex(0x8a4a1a), 16, 40);
    drawText(c, "How to Play", V2(600, 62), titleStyle(58), 600);
    TextStyle body;
    body.face = Face::Regular, body.size = 22, body.top = body.bottom = hex(0x4a2208);
    TextStyle head = labelStyle(28);
    head.top = head.bottom = hex(0x8a2a08), head.outline = 0, head.shadowOffset = {0, 0};
    // From here y runs down the left column as a cursor: each branch leaves it below its own text,
    // and the symbol row after them is placed from it. The right column has fixed positions.
    float y = 172;
    if (controls == Controls::Touch) {
        const char* rules[] = {
            "Touch the board to shoot the marble",
            "in the launcher's mouth.",
            "Tap the launcher to swap marbles.",
            "Three or more of one colour touching",
            "are cleared: 10 points each.",
            "When a gap closes between equal",
            "colours they clear again: combo +50!",
            "Clear every marble before the chain",
            "reaches the hole.",
        };
        drawTextLeft(c, "Rules", V2(60, 130), head, 400);
        for (int i = 0; i < 9; ++i) {
            drawTextLeft(c, rules[i], V2(60, y), body, 470);
            // The wider step follows the last line of a rule, so wrapped lines stay together. Four
            // steps of 40 and five of 30 bring y from 172 to 482.
            y += (i == 1 || i == 2 || i == 4 || i == 6) ? 40.f : 30.f;
        }
    } else {
        const char* rules[] = {
            "Three or more of one colour touching",
            "clear: 10 points each; a closing gap",
            "clears again: combo +50! Clear them all",
            "before the chain reaches the hole.",
        };
        drawTextLeft(c, "Rules", V2(60, 130), head, 400);
        y = 166;
        for (const char* line : rules) {
            drawTextLeft(c, line, V2(60, y), body, 470);
            y += 28;
        }
        // Both tables must keep five rows, since the loop below reads them through a plain pointer
        // that does not carry their length.
        const ControlRow desktop[] = {
            {"Aim", {"mouse pointer, Left / Right (A / D),", "gamepad stick or d-pad"}},
            {"Shoot", {"click, Space, gamepad A", nullptr}},
            {"Swap", {"click the launcher, Tab or S,", "gamepad X"}},
            {"Pause", {"P, Escape, gamepad Start", nullptr}},
            {"Menus", {"arrows or d-pad, Enter or A", nullptr}},
        };
        const ControlRow browser[] = {
            {"Aim", {"mouse pointer or finger,", "Left / Right (A / D)"}},
            {"Shoot", {"click or tap, Space", nullptr}},
            {"Swap", {"click or tap the launcher, Tab or S", nullptr}},
            {"Pause", {"the pause button, P, Escape", nullptr}},
            {"Menus", {"arrows, Enter", nullptr}},
        };
        const ControlRow* rows = controls == Controls::Desktop ? desktop : browser;
        drawTextLeft(c, "Controls", V2(60, y + 14), head, 400);
        y += 52;
        TextStyle what = head;
        what.size = 22;
        TextStyle how = body;
        how.size = 20;
        for (int i = 0; i < 5; ++i) {
            drawTextLeft(c, rows[i].what, V2(60, y), what, 100);
            drawTextLeft(c, rows[i].how[0], V2(160, y), how, 370);
            if (rows[i].how[1]) drawTextLeft(c, rows[i].how[1], V2(160, y += 25), how, 370);
            y += 34;
        }
        y -= 6;
    }
    // The heading lands at 500 for touch, 562 for the desktop and 537 for the browser, with the
    // marbles 58 below it; the desktop's, at 620, are the lowest on the 690-high panel.
    drawTextLeft(c, "Every colour has its own symbol", V2(60, y + 18), head, 470);
    // Colours count from 1. The seven centres run from x = 90 to 474, clear of the right column
    // that starts at 560.
    for (int k = 0; k < 7; ++k) c.drawImageTransformed(marbleFrame(k + 1, 0), V2(90 + float(k) * 64, y + 76), 1.0f);
    // Special marbles.
    struct Entry { Icon icon; const char* name; const char* what; };
    // The loop below fills two columns row by row, so neighbours in this list stand side by side.
    const Entry entries[10] = {
        {Icon::Pause, "Pause", "stops the chain for 7 s"},      {Icon::Bomb, "Bomb", "blasts every marble near it"},
        {Icon::Backward, "Backward", "rolls the chain back"},   {Icon::Goal, "Goal", "clears marbles on both sides"},
        {Icon::Colour, "Colour", "paints marbles in its path"}, {Icon::Lightning, "Lightning", "three bolts strike the chain"},
        {Icon::SameColour, "Same colour", "clears its whole colour"}, {Icon::SlowDown, "Slow down", "half speed for 7 s"},
        {Icon::Aim, "Aim", "an aim line for 14 s"},             {Icon::Arrow, "Arrow", "six shots that hit anything"},
    };
    drawTextLeft(c, "Special marbles", V2(560, 130), head, 500);
    TextStyle name = head;
    name.size = 22;
    TextStyle what = body;
    what.size = 18;
    for (int i = 0; i < 10; ++i) {
        // The remainder picks the column and the whole-number division the row: entry 3 goes to x
        // = 860, yy = 292, and the last row is at 580.
        const float x = 560 + float(i % 2) * 300, yy = 196 + float(i / 2) * 96;
        c.drawImageTransformed(functionBall(entries[i].icon, 0), V2(x + 28, yy + 10), 1.0f);
        drawTextLeft(c, entries[i].name, V2(x + 66, yy - 4), name, 210);
        drawTextLeft(c, entries[i].what, V2(x + 66, yy + 22), what, 210);
    }
    return c;
}

// The keyboard focus ring, nine-sliced by the game (32-pixel corners, the button 12 pixels inside
// the outer edge): a soft warm glow round a gold band with a dark rim, clear in the middle.
Canvas focusRing()
{
    Canvas c(96, 96);
    const V2 o(48, 48);
    // The line all four layers are measured from: a rounded box 8 pixels inside the canvas. Its
    // corners end at 8 + 22 = 30 pixels, within the 32-pixel corner slices, so stretching the
    // slices between them does not bend the curves.
    auto band = [o](V2 p) { return sdRoundBox(p, o, V2(40, 40), 22); };
    // The glow goes down first and reaches 8 pixels to either side of the line, out to the canvas
    // edge and in to 16 pixels.
    fillShape(c, fullBox(c), [&](V2 p) { return std::fabs(band(p)) - 8; }, [&](V2 p) {
        // Full strength up to 3 pixels from the line, then a quadratic fall to nothing at 8: at
        // 5.5 pixels t is 0.5 and alpha about 0.14.
        const float t = clamp01((std::fabs(band(p)) - 3) / 5);
        return hex(0xffe08a, 0.55f * (1 - t) * (1 - t));
    });
    // The rim is 4 pixels to either side, so its inner edge lies 12 pixels in, just where the
    // button begins. The gold drawn over it is narrower and leaves 1.4 pixels of dark on both
    // sides.
    fillShape(c, fullBox(c), [&](V2 p) { return std::fabs(band(p)) - 4; }, hex(0x5c300f, 0.85f));
    fillShape(c, fullBox(c), [&](V2 p) { return std::fabs(band(p)) - 2.6f; },
              LinearGradient{V2(0, 8), V2(0, 88), hex(0xfff3b0), hex(0xe8a21c)});
    // A thin highlight 1 pixel inside the line, kept to the upper half by the overlap with y below
    // 48.
    fillShape(c, fullBox(c), [&](V2 p) { return std::max(std::fabs(band(p) + 1) - 0.7f, p.y - 48); }, hex(0xffffff, 0.6f));
    return c;
}

} // namespace

// The jobs share no state with each other, so they can run in any order.
void addOverlayJobs(std::vector<Job>& jobs)
{
    jobs.push_back(exitFiles);
    jobs.push_back([](Output& out) { out.png("focusring.png", focusRing()); });
}

void addHelpJobs(std::vector<Job>& jobs)
{
    // This picture is only collected as a frame, on the sheet's main page by default; the other
    // two are written as files at once.
    jobs.push_back([](Output& out) { out.frame("jklmainpage.plist", "jklhelpbg.png", help(Controls::Touch)); });
    // The desktop and the browser show their own controls; pictures of their own, outside the sheet.
    jobs.push_back([](Output& out) { out.png("help/desktop.png", help(Controls::Desktop)); });
    jobs.push_back([](Output& out) { out.png("help/browser.png", help(Controls::Browser)); });
}

} // namespace gen
