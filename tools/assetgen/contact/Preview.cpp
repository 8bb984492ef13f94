// assetpreview ASSET_DIR LEVEL|menu|pause|win|themes|levels OUT.png: a still of the game screen of one level, put together from
// the generated pictures the way the game places them (floor and level picture at 4/3, cave, a
// chain on the path, the turret, the cover and the top bar), for judging the set as a whole.
#include "Canvas.h"
#include "LevelTrack.h"
#include "LoadPicture.h"
#include "Marbles.h"

#include "Classes/track/LevelCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace gen;

namespace {

// Asset folder that load and loadSheet put before their relative paths; main must set it before
// either is called.
std::string g_root;

Canvas load(const std::string& rel) { return loadPicture(g_root + "/" + rel); }

// Frames of all loaded sheets under one set of names, so a sheet loaded later replaces an equally
// named frame.
std::map<std::string, Canvas> g_frames;

// A sheet that cannot be read adds nothing and does not stop the run; its absence shows when a
// frame is looked up.
void loadSheet(const std::string& plist)
{
    for (Frame& f : loadSheetFrames(g_root + "/" + plist)) g_frames[f.name] = std::move(f.image);
}

// Draws a picture centred at design point p (y up), turned clockwise by `deg`.
void put(Canvas& screen, const Canvas& pic, V2 p, float scale = 1, float deg = 0, float opacity = 1)
{
    // Design points count y from the bottom of a 720-high screen and the canvas from the top, so y
    // = 660 lands on row 60.
    screen.drawImageTransformed(pic, V2(p.x, 720 - p.y), scale, deg * kPi / 180, opacity);
}

// Draws a loaded frame by name. An unknown name is reported on stderr and skipped, so the rest of
// the still is completed.
void putFrame(Canvas& screen, const std::string& name, V2 p, float scale = 1, float deg = 0, float opacity = 1)
{
    auto it = g_frames.find(name);
    if (it == g_frames.end()) return (void)std::fprintf(stderr, "assetpreview: no frame %s\n", name.c_str());
    put(screen, it->second, p, scale, deg, opacity);
}

// A digit display: digits from their bottom-left corner at `origin`, `spacing` apart.
void putNumber(Canvas& screen, const char* fmt, int number, V2 origin, int spacing)
{
    // The number must not be negative, since each character is turned into a digit by subtracting
    // '0', and `fmt` must hold one %d for that digit.
    const std::string s = std::to_string(number);
    for (size_t i = 0; i < s.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, fmt, s[i] - '0');
        const Canvas& d = g_frames[name];
        // put expects a centre, so half the digit's own size is added to its bottom-left corner.
        // With spacing 24 the second digit of 12 starts 24 to the right of the first.
        put(screen, d, origin + V2(float(spacing) * float(i) + float(d.width()) / 2, float(d.height()) / 2));
    }
}

// Backdrop of the screens over the menu picture: a dark or light sheet must come after the
// background and before the widgets, or it would cover them.
void dimmed(Canvas& screen, float opacity)
{
    putFrame(screen, "jklmainpagebg.png", V2(640, 360));
    put(screen, load("exit/bgbg.png"), V2(640, 360), 2, 0, opacity);
}

// Stills of the screens around play.
bool screenStill(const std::string& which, Canvas& screen)
{
    // Draws the still named by `which` and returns true. For another name the canvas is left
    // untouched and false tells main to go on with the game screen; "pause" takes that way too.
    if (which == "menu") {
        putFrame(screen, "jklmainpagebg.png", V2(640, 360));
        putFrame(screen, "jkltitle.png", V2(640, 510));
        putFrame(screen, "jklplaybtn1.png", V2(640, 270), 0.85f);
        putFrame(screen, "jklhelpbtn1.png", V2(1225, 55), 0.9f);
        putFrame(screen, "jklmorebtn1.png", V2(1225, 170));
        putFrame(screen, "jklmusicon.png", V2(1225, 660), 0.9f);
        putFrame(screen, "jklsoundoff.png", V2(60, 660), 0.9f);
    } else if (which == "win") {
        dimmed(screen, 150.f / 255);
        putFrame(screen, "jklgameoverbg.png", V2(640, 320));
        putFrame(screen, "jklgamewin.png", V2(640, 516));
        putFrame(screen, "jkllevel.png", V2(626, 307));
        putFrame(screen, "jklcurrentscore.png", V2(563, 256));
        putFrame(screen, "jklbestscore.png", V2(587, 203));
        putNumber(screen, "jklbnum%d.png", 12, V2(674, 285), 24);
        putNumber(screen, "jklbnum%d.png", 2460, V2(674, 233), 24);
        putNumber(screen, "jklbnum%d.png", 3120, V2(674, 181), 24);
        putFrame(screen, "jklmenubtn1.png", V2(485, 105));
        putFrame(screen, "jklrestartbtn1.png", V2(640, 105));
        putFrame(screen, "jklnextbtn1.png", V2(795, 105));
        putFrame(screen, "jklstar1.png", V2(501, 385));
        putFrame(screen, "jklstar1.png", V2(638, 398));
    } else if (which == "themes") {
        dimmed(screen, 150.f / 255);
        putFrame(screen, "jklselectmodel.png", V2(640, 590));
        putFrame(screen, "jklmodelbg2.png", V2(640, 340));
        putFrame(screen, "jklleftbtn1.png", V2(220, 340));
        putFrame(screen, "jklrightbtn1.png", V2(1060, 340));
        putFrame(screen, "jklbackbtn1.png", V2(640, 60));
        // Four page marks stand at x = 530, 605, 680 and 755; the second is then drawn over with
        // the other picture at 640 - 35 = 605.
        for (int i = 0; i < 4; ++i) putFrame(screen, "jklpage1.png", V2(640 - 110 + 75.f * float(i), 150));
        putFrame(screen, "jklpage2.png", V2(640 - 35, 150));
    } else if (which == "levels") {
        dimmed(screen, 150.f / 255);
        putFrame(screen, "jklselectlevel.png", V2(640, 590));
        for (int i = 0; i < 10; ++i) {
            // Two rows of five: i = 7 gives column 2 of the lower row, at (640, 225).
            const V2 at(220 + 210.f * float(i % 5), i < 5 ? 425.f : 225.f);
            const int level = i + 1;
            if (level > 7) {
                putFrame(screen, "jkllevel_lock.png", at);
                continue;
            }
            // The remainder runs through the pictures for 0 to 3 stars: level 3 shows 3, level 4
            // shows 0 and level 7 shows 3 again.
            putFrame(screen, "jkllevel_star" + std::to_string(level % 4) + ".png", at);
            putNumber(screen, "jkltarnum%d.png", level, at + V2(level > 9 ? -36.f : -18.f, -20), 32);
        }
        putFrame(screen, "jklbackbtn1.png", V2(640, 60));
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: assetpreview ASSET_DIR LEVEL|menu|pause|win|themes|levels OUT.png\n");
        return 2;
    }
    g_root = argv[1];
    // These sheets serve both the stills and the game screen, so they are loaded before the choice
    // between them.
    for (const char* sheet : {"jklmainpage.plist", "jklmarbles.plist", "jklthemebg.plist", "jklgameplay.plist"}) loadSheet(sheet);
    {
        Canvas still(1280, 720);
        if (screenStill(argv[2], still)) return savePng(still, argv[3]) ? 0 : 1;
    }
    const bool paused = std::string(argv[2]) == "pause";
    // The pause still is the game screen of level 3 with a menu laid over it at the end.
    const int level = paused ? 3 : std::atoi(argv[2]);
    const int t = themeOfLevel(level);
    // The cover sheet depends on the theme, so it can be loaded only once the level is known.
    loadSheet("jklmap" + std::to_string(t) + "_coverbg.plist");
    Canvas screen(1280, 720);
    // A 960 x 540 picture scaled by 4/3 fills the 1280 x 720 screen exactly.
    put(screen, load("jklmaps/jklmap" + std::to_string(t) + ".jpg"), V2(640, 360), 4.f / 3);
    put(screen, load(levelPictureFile(level)), V2(640, 360), 4.f / 3);
    const LevelRow& row = levelRow(level);
    const std::vector<V2> path = sampledPath(row.controlPoints, row.controlPointCount);
    const V2 shooter(row.shooterPosition.x, row.shooterPosition.y);
    putFrame(screen, "ballshooterbg.png", shooter);
    // The cave belongs to the last point of the path, so the path must not be empty.
    const CavePlacement cave = cavePlacement(level, engine::Vec2(path.back().x, path.back().y), 0);
    const V2 cavePos(cave.position.x, cave.position.y);
    // Cave pictures by theme, indexed with t - 1; nullptr means no such layer. `under` is drawn
    // before the chain and `over` after it, so balls can pass between the two in theme 1.
    const char* under[] = {"jkldong1.png", nullptr, "jkldong3.png", nullptr};
    const char* over[] = {"jkldong1_1.png", "jkldong2.png", nullptr, "jkldong4.png"};
    if (under[t - 1]) putFrame(screen, under[t - 1], cavePos, 1, cave.rotation);
    // A chain of 40 balls, 28 points apart, whose front is a third of the way along the path.
    const int front = int(path.size()) / 3;
    // Places balls from the front backwards and stops at the path's start. With 1500 path points
    // the front is index 500, and the last ball is i = 17 at index 24.
    for (int i = 0; i < 40 && front - 28 * i >= 0; ++i) {
        const int idx = front - 28 * i;
        const size_t k = size_t(std::min(idx + 1, int(path.size()) - 1));
        const V2 dir = path[k] - path[size_t(idx)];
        const float angle = std::atan2(dir.y, dir.x) * 180 / kPi;
        // A few function balls among the marbles, and the chain's end marker behind the last one.
        std::string look = spinFrameName((i * 7 / 3) % 7 + 1, idx % 48 + 1);
        // These tests run in order and the last match wins, so the end marker replaces a function
        // ball that would fall on the same place.
        if (i == 4) look = "jkl3bomb.png";
        if (i == 11) look = "jklsupercolor.png";
        if (i == 17) look = "jkl6lightning.png";
        if (i == 39 || front - 28 * (i + 1) < 0) look = "ydlastballbg.png";
        // The angle is anticlockwise from the right, while put turns clockwise from upright. Hence
        // 90 - angle: a ball heading up is not turned, one heading right is turned by 90.
        put(screen, g_frames[look], path[size_t(idx)], 1, 90 - angle);
        if (look.find("marb") == std::string::npos && look != "ydlastballbg.png")
            put(screen, g_frames["ydballeffectbg.png"], path[size_t(idx)], 1, 0, 0.8f);
        if (look == "ydlastballbg.png") break;
    }
    if (over[t - 1]) putFrame(screen, over[t - 1], cavePos, 1, cave.rotation);
    // The turret aiming at the chain's front.
    const V2 aim = path[size_t(front)] - shooter;
    const float theta = std::atan2(aim.y, aim.x);
    // Converts the aim to put's clockwise degrees for a turret picture that points down: aiming
    // straight down gives 0, aiming right gives -90.
    const float r = -theta * 180 / kPi - 90;
    const V2 d(std::cos(theta), std::sin(theta));
    // Three balls lie along the aim line, behind, at and ahead of the turret's centre. They are
    // drawn before ballshooter.png, which therefore covers them where they overlap.
    put(screen, g_frames[spinFrameName(2, 1)], shooter - d * 67, 0.25f, r + 180);
    put(screen, g_frames[spinFrameName(5, 1)], shooter, 0.4f, r + 180);
    put(screen, g_frames[spinFrameName(3, 1)], shooter + d * 78, 1, r + 180);
    putFrame(screen, "ballshooter.png", shooter, 1, r);
    // Coming after chain and turret, the cover hides whatever passes beneath it; the top bar
    // follows and stays visible.
    put(screen, g_frames["jklmap" + std::to_string(t) + "_coverbg.png"], V2(640, 360), 4.f / 3);
    putFrame(screen, "jkltopmenubg.png", V2(640, 651));
    putFrame(screen, "jklprossbg1.png", V2(640, 680));
    put(screen, load("jklprossbg2.png"), V2(640 - 87, 675)); // half full
    putFrame(screen, "jkllevel.png", V2(950, 675));
    putFrame(screen, "jklscore.png", V2(250, 676));
    const std::string digits = std::to_string(level), score = "1230";
    // Digit centres are given directly here, unlike in putNumber: level 12 puts its digits at x =
    // 1011 and 1035.
    for (size_t i = 0; i < digits.size(); ++i)
        putFrame(screen, "jklbnum" + std::string(1, digits[i]) + ".png", V2(1000 + 24.f * float(i) + 11, 654 + 20));
    for (size_t i = 0; i < score.size(); ++i)
        putFrame(screen, "jklbnum" + std::string(1, score[i]) + ".png", V2(304 + 24.f * float(i) + 11, 654 + 20));
    putFrame(screen, "jklpausebtn1.png", V2(1175, 670));
    // Drawn last so that the sheet, at about 0.9 opacity, also dims the top bar, with the pause
    // buttons above it.
    if (paused) {
        put(screen, load("exit/bgbg.png"), V2(640, 360), 2, 0, 230.f / 255);
        putFrame(screen, "jklgamepausedbg.png", V2(632, 320));
        putFrame(screen, "jklmenubtn1.png", V2(485, 286));
        putFrame(screen, "jklrestartbtn1.png", V2(640, 286));
        putFrame(screen, "jklresumebtn1.png", V2(795, 286));
    }
    return savePng(screen, argv[3]) ? 0 : 1;
}
