// The options and records screens: their buttons on the welcome menu, titles, row labels, the
// volume slider, choice and switch buttons, the reset dialog, difficulty badges and the records'
// star strips; the pause panel's options button; the hole's danger glow.
#include "Generator.h"
#include "Output.h"
#include "Ui.h"

namespace gen {

namespace {

const char* kMainSheet = "jklmainpage.plist";
const char* kThemeSheet = "jklthemebg.plist";
const char* kPlaySheet = "jklgameplay.plist";

void pair(Output& out, const std::string& sheet, const std::string& base, const std::function<Canvas(bool)>& make,
          Page page = Page::Main)
{
    out.frame(sheet, base + "1.png", make(false), page);
    out.frame(sheet, base + "2.png", make(true), page);
}

ButtonColours greyButton() { return {hex(0xd9d9d9), hex(0x8a8a8a), hex(0x2e2e2e)}; }

// Row labels: cream letters, left-aligned by the game (anchor at the left middle).
Canvas rowLabel(const std::string& text, float size = 34)
{
    return textPicture(text, labelStyle(size), 2);
}

// A cog: ten teeth round a ring.
void gearIcon(Canvas& c, V2 o, float s)
{
    const float k = s / 2;
    fillShape(c, fullBox(c), [&](V2 p) {
        const V2 q = p - o;
        const float a = std::atan2(q.y, q.x);
        const float teeth = k * 0.62f + k * 0.13f * clamp01(std::cos(a * 8) * 3);
        const float outer = q.length() - teeth;
        return std::max(outer, -(q.length() - k * 0.24f));
    }, hex(0xffffff));
}

// The slider's groove, 400 x 40: the game lays the fill and the knob over its middle 380 pixels.
Canvas sliderTrack()
{
    Canvas c(400, 40);
    fillShape(c, fullBox(c), [](V2 p) { return sdRoundBox(p, V2(200, 20), V2(196, 15), 14); },
              LinearGradient{V2(0, 5), V2(0, 35), hex(0xc88a4a), hex(0x5c300f)});
    fillShape(c, fullBox(c), [](V2 p) { return sdRoundBox(p, V2(200, 22), V2(190, 9), 8); },
              LinearGradient{V2(0, 13), V2(0, 31), hex(0x1a0d04), hex(0x3d2410)});
    return c;
}

Canvas sliderFill()
{
    Canvas c(380, 18);
    fillShape(c, fullBox(c), [](V2 p) { return sdRoundBox(p, V2(190, 9), V2(189, 8), 7); },
              LinearGradient{V2(0, 1), V2(0, 17), hex(0xc8ff5a), hex(0x3aa010)});
    fillShape(c, fullBox(c), [](V2 p) { return std::max(sdRoundBox(p, V2(190, 8), V2(185, 5), 4), p.y - 8); }, hex(0xffffff, 0.4f));
    return c;
}

Canvas sliderKnob(bool pressed)
{
    Canvas c(52, 52);
    const ButtonColours col = pressed ? greenButton() : orangeButton();
    fillShape(c, fullBox(c), [](V2 p) { return sdCircle(p, V2(26, 28), 22); }, hex(0x000000, 0.4f));
    fillShape(c, fullBox(c), [](V2 p) { return sdCircle(p, V2(26, 25), 22); }, col.rim);
    fillShape(c, fullBox(c), [](V2 p) { return sdCircle(p, V2(26, 25), 18.5f); }, RadialGradient{V2(20, 17), 24, col.top, col.bottom});
    fillShape(c, fullBox(c), [](V2 p) { return sdCircle(p, V2(21, 19), 6); }, hex(0xffffff, 0.5f));
    return c;
}

Canvas confirmPanel()
{
    Canvas c = panel(620, 300, hex(0xfff1cf), hex(0xf2cf8e), hex(0x8a4a1a), 14, 34);
    drawText(c, "Reset all progress?", V2(310, 66), titleStyle(48), 540);
    const TextStyle hint = panelHintStyle(22);
    drawText(c, "Stars, best scores, times and records go;", V2(310, 124), hint, 540);
    drawText(c, "the settings on this screen stay.", V2(310, 154), hint, 540);
    return c;
}

Canvas badge(const std::string& text, ButtonColours colours)
{
    return labelButton(150, 46, text, colours, false, 24);
}

Canvas starStrip(int lit)
{
    Canvas c(78, 28);
    for (int i = 0; i < 3; ++i) drawStar(c, V2(13 + 26.f * float(i), 14), 12, i < lit);
    return c;
}

// The hole's warning light: a soft red ring, brightest at its middle radius.
Canvas dangerGlow()
{
    Canvas c(160, 160);
    fillShape(c, fullBox(c), [](V2 p) { return sdCircle(p, V2(80, 80), 76); }, [](V2 p) {
        const float r = (p - V2(80, 80)).length() / 76;
        const float a = clamp01(1 - std::fabs(r - 0.62f) / 0.38f);
        return hex(0xff3a1a, a * a * 0.85f);
    });
    return c;
}

struct Choice {
    const char* name;
    const char* text;
    ButtonColours chosen;
};
const Choice kChoices[] = {{"relaxed", "Relaxed", greenButton()}, {"normal", "Normal", blueButton()}, {"hard", "Hard", redButton()}};

// The level editor's pieces: a handle for each control point, the dots of the sampled path (red
// where a rule breaks), the shooter's and the hole's marks.
Canvas disc(int size, uint32_t fill, uint32_t rim, float rimWidth)
{
    Canvas c(size, size);
    const float r = size / 2.0f - 1;
    const V2 centre(size / 2.0f, size / 2.0f);
    fillShape(c, fullBox(c), [=](V2 p) { return sdCircle(p, centre, r); }, [=](V2 p) {
        const float d = (p - centre).length();
        return d > r - rimWidth ? hex(rim) : hex(fill);
    });
    return c;
}

// The level panel's - and +: white bars on the round button.
void minusIcon(Canvas& c, V2 o, float s)
{
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, o, V2(s * 0.3f, s * 0.07f), s * 0.04f); }, hex(0xffffff));
}

void plusIcon(Canvas& c, V2 o, float s)
{
    fillShape(c, fullBox(c), [&](V2 p) {
        return std::min(sdRoundBox(p, o, V2(s * 0.3f, s * 0.07f), s * 0.04f), sdRoundBox(p, o, V2(s * 0.07f, s * 0.3f), s * 0.04f));
    }, hex(0xffffff));
}

void editorFrames(Output& out)
{
    // The welcome menu carries only the button; the editor's own pictures ride on the sheet the
    // menus after it read, so the first download stays small.
    pair(out, kMainSheet, "edmakebtn", [](bool p) { return labelButton(116, 64, "Make", blueButton(), p, 22); });
    const std::pair<const char*, const char*> tools[] = {
        {"edadd", "Add"},   {"edinsert", "Insert"}, {"eddelete", "Delete"}, {"edshooter", "Shooter"}, {"edhole", "Hole"},
        {"edbridge", "Bridge"}, {"edpathone", "Path 1"}, {"edpathtwo", "Path 2"},
        {"edundo", "Undo"}, {"edredo", "Redo"},     {"edlevel", "Level"},   {"edtry", "Try it"},
        {"edback", "Back"},
    };
    for (const auto& t : tools)
        pair(out, kThemeSheet, t.first, [&t](bool p) { return labelButton(140, 52, t.second, greenButton(), p, 22); });
    // The level panel: a board like the options screen's, New level and Done.
    out.frame(kThemeSheet, "edpanel.png", panel(600, 440, hex(0x8a5a2a, 0.95f), hex(0x5c300f, 0.95f), hex(0x3a1d05), 8, 26));
    const std::pair<const char*, const char*> rows[] = {
        {"edlbtheme.png", "Theme"}, {"edlbballs.png", "Balls"}, {"edlbrollin.png", "Rolled in"},
        {"edlbrun.png", "Longest run"}, {"edlblong.png", "Mostly long runs"}, {"edyes.png", "Yes"}, {"edno.png", "No"},
    };
    for (const auto& r : rows) out.frame(kThemeSheet, r.first, rowLabel(r.second, 28));
    pair(out, kThemeSheet, "edminus", [](bool p) { return iconButton(56, orangeButton(), minusIcon, p); });
    pair(out, kThemeSheet, "edplus", [](bool p) { return iconButton(56, greenButton(), plusIcon, p); });
    pair(out, kThemeSheet, "ednew", [](bool p) { return labelButton(190, 58, "New level", orangeButton(), p, 24); });
    pair(out, kThemeSheet, "eddone", [](bool p) { return labelButton(190, 58, "Done", greenButton(), p, 24); });
    out.frame(kThemeSheet, "edtool.png", disc(20, 0xffd23a, 0x7a4a00, 3));  // marks the chosen tool
    out.frame(kThemeSheet, "edhandle.png", disc(34, 0xfff3d0, 0x6a3a10, 5));
    out.frame(kThemeSheet, "eddot.png", disc(14, 0xf4e2b0, 0x6a4a20, 2));
    out.frame(kThemeSheet, "eddotbad.png", disc(16, 0xff3a1a, 0x7a0a00, 2));
    out.frame(kThemeSheet, "edshootermark.png", disc(76, 0x3a9a4a, 0x0d3a14, 8));
    out.frame(kThemeSheet, "edholemark.png", disc(90, 0x24160a, 0xb07a30, 8));
    const std::pair<const char*, const char*> messages[] = {
        {"edmsg0.png", "Too close to the shooter"}, {"edmsg1.png", "Lanes too close"}, {"edmsg2.png", "Too short"},
        {"edmsg3.png", "Too long"},                 {"edmsg4.png", "Under the bar"},  {"edmsgfile.png", "Not a level yet"},
        {"edmsg5.png", "A crossing not at a bridge"}, {"edmsg6.png", "A bridge not on a crossing"},
        {"edmsg7.png", "Bridge too long"},          {"edmsg8.png", "Lanes cross off square"},
        {"edmsg9.png", "Crossing too near the hole"}, {"edmsg10.png", "Bridge off the board"},
    };
    for (const auto& m : messages) out.frame(kThemeSheet, m.first, rowLabel(m.second, 28));
}

// The letters the game sets at run time (level names, ratings, the text entry): printable ASCII,
// one picture each, "txtchar<code>.png", beside the menus that show them.
constexpr int kGlyphOverhang = 5;  // pixels each side of a letter's advance, for its outline
void glyphFrames(Output& out)
{
    for (char32_t c = 0x20; c <= 0x7e; ++c)
        out.frame(kThemeSheet, "txtchar" + std::to_string(unsigned(c)) + ".png", glyphPicture(c, labelStyle(22), kGlyphOverhang));
    // The text entry (on the options' board): the field the text stands in, and blank key caps the
    // game letters.
    out.frame(kThemeSheet, "txtfield.png", panel(680, 70, hex(0x2a160a), hex(0x3a2212), hex(0xe0b060), 4, 14));
    pair(out, kThemeSheet, "txtkey", [](bool p) { return labelButton(62, 56, "", blueButton(), p, 20, 12); });
    pair(out, kThemeSheet, "txtwide", [](bool p) { return labelButton(132, 56, "", orangeButton(), p, 20, 14); });
    pair(out, kThemeSheet, "txtok", [](bool p) { return labelButton(132, 56, "", greenButton(), p, 20, 14); });
}

// The editor's rating: its button (below Back), the board its progress and verdict show on, the
// bar, the words and the red mark of a level not even the expert wins.
Canvas ratingMark()
{
    Canvas c(40, 40);
    fillShape(c, fullBox(c), [](V2 p) { return sdCircle(p, V2(20, 20), 18); }, hex(0x5c0d08));
    fillShape(c, fullBox(c), [](V2 p) { return sdCircle(p, V2(20, 20), 15); },
              RadialGradient{V2(15, 13), 20, hex(0xff7a6a), hex(0xc8261d)});
    // An exclamation mark: a stroke and a dot.
    fillShape(c, fullBox(c), [](V2 p) { return sdRoundBox(p, V2(20, 16), V2(2.6f, 7.5f), 2.4f); }, hex(0xffffff));
    fillShape(c, fullBox(c), [](V2 p) { return sdCircle(p, V2(20, 29), 3); }, hex(0xffffff));
    return c;
}

Canvas ratingTrough()
{
    Canvas c(220, 26);
    fillShape(c, fullBox(c), [](V2 p) { return sdRoundBox(p, V2(110, 13), V2(108, 11), 10); },
              LinearGradient{V2(0, 2), V2(0, 24), hex(0xc88a4a), hex(0x5c300f)});
    fillShape(c, fullBox(c), [](V2 p) { return sdRoundBox(p, V2(110, 14), V2(104, 7), 6); },
              LinearGradient{V2(0, 7), V2(0, 21), hex(0x1a0d04), hex(0x3d2410)});
    return c;
}

// Stretched by the game from nothing to its full width as the plays come in.
Canvas ratingFill()
{
    Canvas c(208, 14);
    fillShape(c, fullBox(c), [](V2 p) { return sdRoundBox(p, V2(104, 7), V2(103, 6), 5); },
              LinearGradient{V2(0, 1), V2(0, 13), hex(0xc8ff5a), hex(0x3aa010)});
    fillShape(c, fullBox(c), [](V2 p) { return std::max(sdRoundBox(p, V2(104, 6), V2(100, 3), 3), p.y - 6); },
              hex(0xffffff, 0.4f));
    return c;
}

void ratingFrames(Output& out)
{
    pair(out, kThemeSheet, "edrate", [](bool p) { return labelButton(140, 52, "Rate it", greenButton(), p, 22); });
    out.frame(kThemeSheet, "edrateboard.png",
              panel(420, 100, hex(0x8a5a2a, 0.9f), hex(0x5c300f, 0.9f), hex(0x3a1d05), 6, 18));
    out.frame(kThemeSheet, "edratetrough.png", ratingTrough());
    out.frame(kThemeSheet, "edratefill.png", ratingFill());
    out.frame(kThemeSheet, "edratemark.png", ratingMark());
    const std::pair<const char*, const char*> words[] = {
        {"edraterun.png", "Rating"},          {"edratecasual.png", "Casual wins"},
        {"edratelevel.png", "As hard as level"}, {"edratehardest.png", "Harder than every level"},
        {"edrateoff.png", "No rating here"},  {"edratefail.png", "The rating stopped"},
        {"edratepct.png", "%"},
    };
    for (const auto& w : words) out.frame(kThemeSheet, w.first, rowLabel(w.second, 26));
    TextStyle red = labelStyle(26);
    red.top = hex(0xffb0a0);
    red.bottom = hex(0xff5a3a);
    red.outlineColour = hex(0x3a0502);
    out.frame(kThemeSheet, "edrateexpert.png", textPicture("Even the expert loses", red, 2));
}

void mainSheetFrames(Output& out)
{
    pair(out, kMainSheet, "optionsbtn", [](bool p) { return labelButton(116, 64, "Options", purpleButton(), p, 22); });
    pair(out, kMainSheet, "recordsbtn", [](bool p) { return labelButton(116, 64, "Records", greenButton(), p, 22); });
    out.frame(kMainSheet, "opttitle.png", textPicture("Options", titleStyle(70)));
    out.frame(kMainSheet, "rectitle.png", textPicture("Records", titleStyle(70)));
    out.frame(kMainSheet, "optboard.png", panel(1000, 500, hex(0x8a5a2a, 0.92f), hex(0x5c300f, 0.92f), hex(0x3a1d05), 10, 30));
    const std::pair<const char*, const char*> labels[] = {
        {"optmusic.png", "Music"}, {"opteffects.png", "Effects"}, {"optdifficulty.png", "Difficulty"},
        {"optsymbols.png", "Ball symbols"}, {"optfullscreen.png", "Fullscreen"},
        {"recstars.png", "Stars"}, {"recwon.png", "Levels won"}, {"rectime.png", "Time played"},
        {"recfired.png", "Balls fired"}, {"rechits.png", "Hit rate"}, {"reccombo.png", "Best combo"},
        {"recchain.png", "Longest clear"}, {"reclevel.png", "Level"}, {"rectotals.png", "Totals"},
    };
    for (const auto& l : labels) out.frame(kMainSheet, l.first, rowLabel(l.second, 32));
    out.frame(kMainSheet, "opttrack.png", sliderTrack());
    out.frame(kMainSheet, "optfill.png", sliderFill());
    out.frame(kMainSheet, "optknob1.png", sliderKnob(false));
    out.frame(kMainSheet, "optknob2.png", sliderKnob(true));
    for (const Choice& ch : kChoices) {
        const std::string base = std::string("opt") + ch.name;
        const std::string text = ch.text;
        pair(out, kMainSheet, base, [text](bool p) { return labelButton(170, 62, text, greyButton(), p, 26); });
        const ButtonColours chosen = ch.chosen;
        pair(out, kMainSheet, base + "on", [text, chosen](bool p) { return labelButton(170, 62, text, chosen, p, 26); });
        out.frame(kMainSheet, std::string("rec") + ch.name + ".png", rowLabel(text, 28));
        out.frame(kThemeSheet, std::string("diff") + ch.name + ".png", badge(text, chosen));
        out.frame(kPlaySheet, std::string("wondiff") + ch.name + ".png", badge(text, chosen));
    }
    pair(out, kMainSheet, "opton", [](bool p) { return labelButton(130, 62, "On", greenButton(), p, 26); });
    pair(out, kMainSheet, "optoff", [](bool p) { return labelButton(130, 62, "Off", greyButton(), p, 26); });
    pair(out, kMainSheet, "optreset", [](bool p) { return labelButton(300, 64, "Reset progress", redButton(), p, 26); });
    out.frame(kMainSheet, "optconfirm.png", confirmPanel());
    pair(out, kMainSheet, "optyes", [](bool p) { return labelButton(170, 64, "Reset", redButton(), p, 28); });
    pair(out, kMainSheet, "optno", [](bool p) { return labelButton(170, 64, "Keep", greenButton(), p, 28); });
    for (int n = 0; n <= 3; ++n) out.frame(kMainSheet, "recstars" + std::to_string(n) + ".png", starStrip(n));
}

void playSheetFrames(Output& out)
{
    pair(out, kPlaySheet, "optgear", [](bool p) { return iconButton(76, purpleButton(), gearIcon, p); });
    out.frame(kPlaySheet, "dangerglow.png", dangerGlow());
}

} // namespace

void addMenuScreenJobs(std::vector<Job>& jobs)
{
    jobs.push_back(mainSheetFrames);
    jobs.push_back(editorFrames);
    jobs.push_back(glyphFrames);
    jobs.push_back(ratingFrames);
    jobs.push_back(playSheetFrames);
}

} // namespace gen
