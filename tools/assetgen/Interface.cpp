// Buttons, titles, labels, the top bar and the pause and result panels.
#include "Generator.h"
#include "Marbles.h"
#include "Output.h"
#include "Ui.h"

namespace gen {

namespace {

const char* kMainSheet = "jklmainpage.plist";
const char* kThemeSheet = "jklthemebg.plist";
const char* kPlaySheet = "jklgameplay.plist";

// The style shrunk until the text fits `maxWidth` pixels, outline and shadow included.
TextStyle fitted(const std::string& text, TextStyle st, float maxWidth)
{
    // Width that does not shrink with the font size: the outline on both sides, the shadow's shift
    // to either side, its blur on both sides and 2 spare pixels.
    const float extra = 2 * st.outline + std::fabs(st.shadowOffset.x) + 2 * st.shadowBlur + 2;
    const float w = textWidth(text, st.face, st.size, st.squeeze, st.tracking) + extra;
    // Only the bare text, w - extra, is scaled. With extra 20, text 500 wide and a limit of 480,
    // the factor is 460 / 500 = 0.92, so size 54 becomes about 49.7. The limit must be larger than
    // extra, or the size drops to zero or below.
    if (w > maxWidth) st.size *= (maxWidth - extra) / (w - extra);
    return st;
}

// Stores the picture for false under base + "1.png" and the one for true under base + "2.png", so
// "jklplaybtn" gives jklplaybtn1.png and jklplaybtn2.png. Both go to the same sheet and page.
void pair(Output& out, const std::string& sheet, const std::string& base, const std::function<Canvas(bool)>& make,
          Page page = Page::Main)
{
    out.frame(sheet, base + "1.png", make(false), page);
    out.frame(sheet, base + "2.png", make(true), page);
}

// Like the other icons here, draws in white round the centre o at full size s, with k as half of
// it so that the proportions hold at any button size. The parts are signed distances: min joins
// them into one shape, which is filled once and so shows no seams where they overlap.
void noteIcon(Canvas& c, V2 o, float s)
{
    const float k = s / 2;
    const V2 h1 = o + V2(-k * 0.38f, k * 0.42f), h2 = o + V2(k * 0.42f, k * 0.3f);
    // The beam's corners lie on the outer edges of the stems: the stems are centred 0.22k right of
    // their heads and are 0.05k to either side, which gives 0.17k on the left one and 0.27k on the
    // right one. Moving a stem means moving these too.
    const std::vector<V2> beamShape{h1 + V2(k * 0.17f, -k * 0.9f), h2 + V2(k * 0.27f, -k * 1.02f),
                                    h2 + V2(k * 0.27f, -k * 0.8f), h1 + V2(k * 0.17f, -k * 0.68f)};
    fillShape(c, fullBox(c), [&](V2 p) {
        auto head = [&](V2 at) {
            // Dividing x by 1.3 after the turn stretches a circle of radius 0.2k into a tilted
            // oval, 0.26k by 0.2k.
            const V2 q = (p - at).rotated(0.45f);
            return (V2(q.x / 1.3f, q.y).length() - k * 0.2f);
        };
        const float stems = std::min(sdRoundBox(p, h1 + V2(k * 0.22f, -k * 0.45f), V2(k * 0.05f, k * 0.45f), 1),
                                     sdRoundBox(p, h2 + V2(k * 0.22f, -k * 0.45f), V2(k * 0.05f, k * 0.45f), 1));
        const float beam = sdPolygon(p, beamShape);
        return std::min({head(h1), head(h2), stems, beam});
    }, hex(0xffffff));
}

void speakerIcon(Canvas& c, V2 o, float s)
{
    const float k = s / 2;
    const std::vector<V2> coneShape{o + V2(-k * 0.75f, -k * 0.25f), o + V2(-k * 0.4f, -k * 0.25f), o + V2(k * 0.05f, -k * 0.65f),
                                    o + V2(k * 0.05f, k * 0.65f), o + V2(-k * 0.4f, k * 0.25f), o + V2(-k * 0.75f, k * 0.25f)};
    fillShape(c, fullBox(c), [&](V2 p) {
        const float cone = sdPolygon(p, coneShape);
        const V2 q = p - (o + V2(k * 0.05f, 0));
        // Two rings centred on the cone's mouth, cut by max to the wedge where |y| is below 0.9 x.
        // That leaves arcs reaching about 42 degrees above and below the axis, on the right side
        // only.
        const float arcs = std::max(std::min(sdRing(p, o + V2(k * 0.05f, 0), k * 0.4f, k * 0.07f),
                                             sdRing(p, o + V2(k * 0.05f, 0), k * 0.68f, k * 0.07f)),
                                    std::fabs(q.y) - q.x * 0.9f);
        // The inner max also drops whatever lies less than 0.1k right of the mouth, before min
        // joins the arcs to the cone.
        return std::min(cone, std::max(arcs, -q.x + k * 0.1f));
    }, hex(0xffffff));
}

// The same stroke twice, the wide dark one first: the narrower red one on top leaves a dark edge
// of 0.05k on each side, which keeps it readable over a white icon.
void slash(Canvas& c, V2 o, float s)
{
    const float k = s / 2;
    fillShape(c, fullBox(c), [&](V2 p) { return sdCapsule(p, o + V2(-k * 0.7f, -k * 0.7f), o + V2(k * 0.7f, k * 0.7f), k * 0.13f); },
              hex(0x5c0d08));
    fillShape(c, fullBox(c), [&](V2 p) { return sdCapsule(p, o + V2(-k * 0.7f, -k * 0.7f), o + V2(k * 0.7f, k * 0.7f), k * 0.08f); },
              hex(0xff4a3a));
}

void arrowIcon(Canvas& c, V2 o, float s, bool left)
{
    // A negative k mirrors the arrow for the left direction. It may be used for positions only;
    // half sizes below are taken from s, which stays positive.
    const float k = s / 2 * (left ? -1.f : 1.f);
    const std::vector<V2> headShape{o + V2(k * 0.7f, 0), o + V2(-k * 0.05f, -s * 0.33f), o + V2(-k * 0.05f, s * 0.33f)};
    fillShape(c, fullBox(c), [&](V2 p) {
        const float head = sdPolygon(p, headShape);
        // The shaft runs from -0.7k to 0.1k and the head's base is at -0.05k, so the two overlap
        // and leave no gap.
        const float shaft = sdRoundBox(p, o + V2(-k * 0.3f, 0), V2(s * 0.2f, s * 0.12f), 2);
        // Taking 1 off the distance grows the whole arrow by a pixel and softens its corners.
        return std::min(head, shaft) - 1;
    }, hex(0xffffff));
}

void pauseIcon(Canvas& c, V2 o, float s)
{
    const float k = s / 2;
    fillShape(c, fullBox(c), [&](V2 p) {
        // Each bar is 0.28k wide and the gap between them, from -0.14k to 0.14k, is the same.
        return std::min(sdRoundBox(p, o + V2(-k * 0.28f, 0), V2(k * 0.14f, k * 0.45f), 2),
                        sdRoundBox(p, o + V2(k * 0.28f, 0), V2(k * 0.14f, k * 0.45f), 2));
    }, hex(0xffffff));
}

// The size is an upper limit: text that would be wider than maxWidth comes out smaller, and
// shorter text is not enlarged.
Canvas label(const std::string& text, float size, float maxWidth)
{
    return textPicture(text, fitted(text, labelStyle(size), maxWidth), 2);
}

// The top bar: a carved wooden plank across the screen with darker ends.
Canvas topBar()
{
    const int w = 1280, h = 100;
    Canvas c(w, h);
    // The plank is 1320 wide on a 1280 picture, from x -20 to 1300, so its corners of radius 14
    // fall outside and it runs straight off both sides. It covers y 8 to 88, which leaves 12
    // pixels below for the shadow.
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, V2(640, 48), V2(660, 40), 14); },
              [&](V2 p) {
                  // The inner sine bends the horizontal grain lines slowly along x. Together the
                  // two terms change the brightness by at most 0.10 either way.
                  const float grain = 0.06f * std::sin(p.y * 0.9f + 6 * std::sin(p.x * 0.013f)) + 0.04f * std::sin(p.x * 0.11f);
                  return shade(mix(hex(0x9a5a2a), hex(0x5c300f), clamp01((p.y - 8) / 80)), grain);
              });
    fillShape(c, fullBox(c), [&](V2 p) { return std::fabs(sdRoundBox(p, V2(640, 48), V2(660, 40), 14) + 4) - 1.2f; },
              hex(0xffd08a, 0.45f));
    // The max cuts the light overlay off below y 30, so it covers only the upper part, y 12 to 30.
    fillShape(c, fullBox(c), [&](V2 p) { return std::max(sdRoundBox(p, V2(640, 48), V2(656, 36), 12), p.y - 30); },
              hex(0xffffff, 0.10f));
    // Rivets.
    for (float x : {24.f, 470.f, 810.f, 1256.f})
        for (float y : {24.f, 72.f}) {
            // The small box limits the fill to the rivet's surroundings, not all 1280 by 100
            // pixels for each of the eight.
            fillShape(c, boxAround(c, V2(x, y), 6), [&](V2 p) { return sdCircle(p, V2(x, y), 4.5f); },
                      RadialGradient{V2(x - 1.5f, y - 1.5f), 5, hex(0xfff0c0), hex(0x7a5a20)});
        }
    return withShadow(c, V2(0, 3), 3, 0.5f);
}

// 380 wide, so that a five-digit score left of it (from x 304, 24 apart) stays clear of it.
Canvas progressTrough()
{
    const int w = 380, h = 44;
    Canvas c(w, h);
    // The trough's middle sits 5 pixels below the picture's middle, where the bar is drawn.
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, V2(190, 22), V2(184, 18), 16); },
              LinearGradient{V2(0, 4), V2(0, 40), hex(0xc88a4a), hex(0x5c300f)});
    // Covers y 15 to 39 inside an outer shape from 4 to 40, so 11 pixels of rim show above and 1
    // below. The gradient's ends match the same 15 and 39.
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, V2(190, 27), V2(176, 12), 11); },
              LinearGradient{V2(0, 15), V2(0, 39), hex(0x1a0d04), hex(0x3d2410)});
    return c;
}

// Centred at (632, 320); the game puts its three buttons across it at y 286 (54 above the bottom of
// the middle third), so the heading sits above them and a row of marbles below.
Canvas pausedPanel()
{
    Canvas c = panel(560, 290, hex(0xfff1cf), hex(0xf2cf8e), hex(0x8a4a1a), 14, 34);
    drawText(c, "Paused", V2(280, 58), titleStyle(56), 420);
    const TextStyle hint = panelHintStyle(22);
    drawText(c, "Take a breath, the marbles will wait.", V2(280, 106), hint, 460);
    // Seven marbles 48 apart, from x 136 to 424, are centred on 280, the middle of the 560 wide
    // panel. Another count or spacing needs another start.
    for (int i = 0; i < 7; ++i) c.drawImageTransformed(marbleFrame(i + 1, 0), V2(136 + 48.f * float(i), 236), 0.72f);
    return c;
}

// Star sockets where the won screen's stars land: (501, 385), (638, 398), (781, 383) on screen.
Canvas resultPanel()
{
    const int w = 660, h = 520;
    Canvas c = panel(w, h, hex(0xfff1cf), hex(0xeec282), hex(0x8a4a1a), 16, 40);
    const V2 origin(640 - w / 2.f, 320 + h / 2.f); // screen position of the picture's top-left
    // Screen y grows upwards and picture y downwards, hence the swapped subtraction. With the
    // origin at (310, 580), the first star at (501, 385) lands on picture pixel (191, 195). A
    // change of panel size moves the origin, and these places follow.
    auto local = [&](V2 screen) { return V2(screen.x - origin.x, origin.y - screen.y); };
    // Size 44 is also that of the star in jklstar1.png, so the two must change together.
    for (V2 s : {V2(501, 385), V2(638, 398), V2(781, 383)}) drawStar(c, local(s), 44, false);
    // Ribbon behind the title at (640, 516).
    const V2 t = local(V2(640, 516));
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, t, V2(250, 44), 14); },
              LinearGradient{t - V2(0, 44), t + V2(0, 44), hex(0xe2502a), hex(0x9a2410)});
    fillShape(c, fullBox(c), [&](V2 p) { return std::fabs(sdRoundBox(p, t, V2(250, 44), 14) + 5) - 1.2f; }, hex(0xffd0a0, 0.6f));
    // Rows for level, score and best, behind the labels and numbers.
    for (float y : {307.f, 256.f, 203.f}) {
        // The rows land at picture y 273, 324 and 377. At 44 high each, they stay 7 and 9 pixels
        // apart.
        const V2 r = local(V2(640, y));
        fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, r, V2(200, 22), 12); }, hex(0x7a4216, 0.28f));
    }
    return c;
}

// Takes 0 to 3 stars; a locked tile ignores the number.
Canvas levelTile(int stars, bool locked)
{
    const int s = 150;
    Canvas c(s, s);
    const V2 centre(75, 74);
    const ButtonColours col = locked ? ButtonColours{hex(0xb8b8b8), hex(0x6a6a6a), hex(0x2c2c2c)} : orangeButton();
    const Mask shadow = shapeMask(s, s, [&](V2 p) { return sdRoundBox(p, centre + V2(0, 4), V2(64, 64), 26); }).blurred(3);
    c.drawMask(shadow, 0, 0, hex(0x000000), 0.45f);
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, centre, V2(64, 64), 26); }, col.rim);
    // 5 pixels smaller on each side than the rim beneath, which stays visible as a border. The
    // gradient runs over the face's own height, 74 - 59 = 15 to 74 + 59 = 133.
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, centre, V2(59, 59), 22); },
              LinearGradient{V2(0, 15), V2(0, 133), col.top, col.bottom});
    fillShape(c, fullBox(c), [&](V2 p) { return std::max(sdRoundBox(p, centre, V2(55, 55), 19), p.y - 70); },
              hex(0xffffff, 0.25f));
    // Leaves before the number plate and the stars, so a locked tile shows only the lock on grey.
    if (locked) {
        drawLock(c, V2(75, 72), 70);
        return c;
    }
    // The number is drawn by the game in the middle; the stars sit along the bottom edge.
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, V2(75, 70), V2(36, 30), 14); }, hex(0x6b2c05, 0.35f));
    const V2 spots[3] = {V2(40, 116), V2(75, 121), V2(110, 116)};
    // All three stars are drawn, the first ones lit: with 2 stars, spots 0 and 1 are lit and spot
    // 2 is not.
    for (int i = 0; i < 3; ++i) drawStar(c, spots[i], 17, i < stars);
    return c;
}

// A round switch of a sound: blue when on, grey and struck through when off.
Canvas soundSwitch(int diameter, const IconPainter& icon, bool off)
{
    // The slash comes after the icon so that it lies on top. The fixed false at the end is what
    // the paired buttons vary for their second picture; a switch has one picture for each state
    // instead.
    return iconButton(diameter, off ? ButtonColours{hex(0xc9c9c9), hex(0x7a7a7a), hex(0x2e2e2e)} : blueButton(),
                      [&](Canvas& c, V2 o, float s) { icon(c, o, s); if (off) slash(c, o, s); }, false);
}

void mainPageFrames(Output& out)
{
    // Title: two words over a chain of marbles is drawn by Backgrounds with the marble renderer;
    // here the buttons of the welcome menu.
    pair(out, kMainSheet, "jklplaybtn", [](bool p) { return labelButton(320, 132, "PLAY", greenButton(), p, 66); });
    pair(out, kMainSheet, "jklhelpbtn", [](bool p) { return labelButton(116, 64, "Help", blueButton(), p, 28); });
    pair(out, kMainSheet, "jklmorebtn", [](bool p) { return labelButton(116, 64, "More", orangeButton(), p, 28); });
    pair(out, kMainSheet, "jklbackbtn", [](bool p) { return labelButton(190, 70, "Back", orangeButton(), p, 34); });
    auto toggle = [&](const std::string& name, const IconPainter& icon, bool off) { out.frame(kMainSheet, name, soundSwitch(96, icon, off)); };
    toggle("jklmusicon.png", noteIcon, false);
    toggle("jklmusicoff.png", noteIcon, true);
    toggle("jklsoundon.png", speakerIcon, false);
    toggle("jklsoundoff.png", speakerIcon, true);
}

void themeSheetFrames(Output& out)
{
    out.frame(kThemeSheet, "jklselectmodel.png", textPicture("Choose a World", titleStyle(70)));
    out.frame(kThemeSheet, "jklselectlevel.png", textPicture("Choose a Level", titleStyle(70)));
    pair(out, kThemeSheet, "jklleftbtn", [](bool p) {
        return iconButton(104, orangeButton(), [](Canvas& c, V2 o, float s) { arrowIcon(c, o, s, true); }, p);
    });
    pair(out, kThemeSheet, "jklrightbtn", [](bool p) {
        return iconButton(104, orangeButton(), [](Canvas& c, V2 o, float s) { arrowIcon(c, o, s, false); }, p);
    });
    // A new canvas for each round, since the frame takes it over by move. The disc of 7.5 on one
    // of 10 leaves a dark ring 2.5 wide, and the lit dot is number 2.
    for (int lit = 0; lit < 2; ++lit) {
        Canvas dot(26, 26);
        fillShape(dot, fullBox(dot), [](V2 p) { return sdCircle(p, V2(13, 13), 10); }, hex(0x3a1d05, 0.8f));
        fillShape(dot, fullBox(dot), [](V2 p) { return sdCircle(p, V2(13, 13), 7.5f); },
                  lit ? RadialGradient{V2(11, 10), 9, hex(0xffffff), hex(0xffc34a)} : RadialGradient{V2(11, 10), 9, hex(0x9a8a7a), hex(0x5a4a3a)});
        out.frame(kThemeSheet, lit ? "jklpage2.png" : "jklpage1.png", std::move(dot));
    }
    for (int n = 0; n <= 3; ++n) out.frame(kThemeSheet, "jkllevel_star" + std::to_string(n) + ".png", levelTile(n, false));
    out.frame(kThemeSheet, "jkllevel_lock.png", levelTile(0, true));
}

void playSheetFrames(Output& out)
{
    // What the level shows stays on the main page; the pause and result panels' pictures go on the
    // second.
    out.frame(kPlaySheet, "jkltopmenubg.png", topBar());
    out.frame(kPlaySheet, "jklprossbg1.png", progressTrough());
    // The limits differ from label to label, so labels of the same size 30 can still come out in
    // different sizes.
    out.frame(kPlaySheet, "jkllevel.png", label("Level", 30, 86));
    out.frame(kPlaySheet, "jklscore.png", label("Score", 30, 96));
    out.frame(kPlaySheet, "jklcurrentscore.png", label("Score", 32, 180), Page::Panels);
    out.frame(kPlaySheet, "jklbestscore.png", label("Best", 32, 150), Page::Panels);
    pair(out, kPlaySheet, "jklpausebtn", [](bool p) { return iconButton(76, orangeButton(), pauseIcon, p); });
    out.frame(kPlaySheet, "jklgamepausedbg.png", pausedPanel(), Page::Panels);
    // The pause panel's mute switch: all sound on, or none.
    out.frame(kPlaySheet, "jklpausesoundon.png", soundSwitch(64, speakerIcon, false), Page::Panels);
    out.frame(kPlaySheet, "jklpausesoundoff.png", soundSwitch(64, speakerIcon, true), Page::Panels);
    pair(out, kPlaySheet, "jklmenubtn", [](bool p) { return labelButton(146, 64, "Menu", blueButton(), p, 30); }, Page::Panels);
    pair(out, kPlaySheet, "jklrestartbtn", [](bool p) { return labelButton(146, 64, "Restart", orangeButton(), p, 30); }, Page::Panels);
    pair(out, kPlaySheet, "jklresumebtn", [](bool p) { return labelButton(146, 64, "Resume", greenButton(), p, 30); }, Page::Panels);
    pair(out, kPlaySheet, "jklnextbtn", [](bool p) { return labelButton(146, 64, "Next", greenButton(), p, 30); }, Page::Panels);
    // In place of Menu after a level the editor started: back to the editor.
    pair(out, kPlaySheet, "jkleditbtn", [](bool p) { return labelButton(146, 64, "Edit", purpleButton(), p, 30); }, Page::Panels);
    out.frame(kPlaySheet, "jklgameoverbg.png", resultPanel(), Page::Panels);
    TextStyle win = titleStyle(54);
    // The text is given twice, once to measure and once to draw. Both must be the same, or the 480
    // limit no longer holds.
    out.frame(kPlaySheet, "jklgamewin.png", textPicture("Level Complete!", fitted("Level Complete!", win, 480)), Page::Panels);
    TextStyle fail = titleStyle(54);
    fail.top = hex(0xe8f0ff), fail.bottom = hex(0x9ab4e0), fail.outlineColour = hex(0x1a2a5a);
    out.frame(kPlaySheet, "jklgamefailed.png", textPicture("Level Failed", fitted("Level Failed", fail, 480)), Page::Panels);
    Canvas star(100, 100);
    drawStar(star, V2(50, 52), 44, true);
    out.frame(kPlaySheet, "jklstar1.png", withShadow(star, V2(0, 3), 2.5f, 0.5f), Page::Panels);
    TextStyle combo = titleStyle(46);
    // fitted does not count a glow in its width; this text is drawn at its full size without it.
    combo.glow = 6, combo.glowColour = hex(0xfff2a0, 0.7f);
    out.frame(kPlaySheet, "jkladd50bg.png", textPicture("Combo +50", combo));
}

} // namespace

// One job per sheet, so the three can run on different workers at once. They only hand frames to
// Output; the sheets are packed after all drawing jobs are done.
void addInterfaceJobs(std::vector<Job>& jobs)
{
    jobs.push_back(mainPageFrames);
    jobs.push_back(themeSheetFrames);
    jobs.push_back(playSheetFrames);
}

} // namespace gen
