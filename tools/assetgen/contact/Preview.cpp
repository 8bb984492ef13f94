// assetpreview ASSET_DIR LEVEL OUT.png: a still of the game screen of one level, put together from
// the generated pictures the way the game places them (floor and level picture at 4/3, cave, a
// chain on the path, the turret, the cover and the top bar), for judging the set as a whole.
#include "Canvas.h"
#include "LevelTrack.h"

#include "Classes/LevelCatalogue.h"

#include <pugixml.hpp>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace gen;

namespace {

std::string g_root;

Canvas load(const std::string& rel)
{
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load((g_root + "/" + rel).c_str(), &w, &h, &n, 4);
    Canvas c(w, h);
    if (!data) {
        std::fprintf(stderr, "assetpreview: cannot read %s\n", rel.c_str());
        return c;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + (size_t(y) * size_t(w) + size_t(x)) * 4;
            const float a = float(p[3]) / 255.f;
            c.at(x, y) = {float(p[0]) / 255.f * a, float(p[1]) / 255.f * a, float(p[2]) / 255.f * a, a};
        }
    stbi_image_free(data);
    return c;
}

std::map<std::string, Canvas> g_frames;

void loadSheet(const std::string& plist)
{
    pugi::xml_document doc;
    if (!doc.load_file((g_root + "/" + plist).c_str())) return;
    const Canvas tex = load(plist.substr(0, plist.size() - 6) + ".png");
    pugi::xml_node frames;
    for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == "frames") frames = k.next_sibling("dict");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key"))
        for (pugi::xml_node f = k.next_sibling("dict").child("key"); f; f = f.next_sibling("key")) {
            int x, y, w, h;
            if (std::string(f.text().get()) != "frame" ||
                std::sscanf(f.next_sibling().text().get(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) != 4)
                continue;
            Canvas c(w, h);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) c.at(i, j) = tex.at(x + i, y + j);
            g_frames[k.text().get()] = c;
        }
}

// Draws a picture centred at design point p (y up), turned clockwise by `deg`.
void put(Canvas& screen, const Canvas& pic, V2 p, float scale = 1, float deg = 0)
{
    screen.drawImageTransformed(pic, V2(p.x, 720 - p.y), scale, deg * kPi / 180);
}

void putFrame(Canvas& screen, const std::string& name, V2 p, float scale = 1, float deg = 0)
{
    auto it = g_frames.find(name);
    if (it == g_frames.end()) return (void)std::fprintf(stderr, "assetpreview: no frame %s\n", name.c_str());
    put(screen, it->second, p, scale, deg);
}

std::string spin(int colour, int frame)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, frame <= 9 ? "jklmarb%dhd0%d.png" : "jklmarb%dhd%d.png", colour, frame);
    return buf;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: assetpreview ASSET_DIR LEVEL OUT.png\n");
        return 2;
    }
    g_root = argv[1];
    const int level = std::atoi(argv[2]);
    const int t = std::min(4, (level - 1) / 10 + 1);
    for (const char* s : {"jklmainpage.plist", "jklmarbles.plist", "jklthemebg.plist", "jklgameplay.plist"}) loadSheet(s);
    loadSheet("jklmap" + std::to_string(t) + "_coverbg.plist");
    Canvas screen(1280, 720);
    put(screen, load("jklmaps/jklmap" + std::to_string(t) + ".jpg"), V2(640, 360), 4.f / 3);
    put(screen, load("jklmaps/jklmap" + std::to_string(t) + "lvl" + std::to_string(level - 10 * (t - 1)) + ".png"), V2(640, 360), 4.f / 3);
    const LevelRow& row = levelRow(level);
    const std::vector<V2> path = sampledPath(row.controlPoints, row.controlPointCount);
    const V2 shooter(row.shooterPosition.x, row.shooterPosition.y);
    putFrame(screen, "ballshooterbg.png", shooter);
    const CavePlacement cave = cavePlacement(level, engine::Vec2(path.back().x, path.back().y), 0);
    const V2 cavePos(cave.position.x, cave.position.y);
    const char* under[] = {"jkldong1.png", nullptr, "jkldong3.png", nullptr};
    const char* over[] = {"jkldong1_1.png", "jkldong2.png", nullptr, "jkldong4.png"};
    if (under[t - 1]) putFrame(screen, under[t - 1], cavePos, 1, cave.rotation);
    // A chain of 40 balls, 28 points apart, whose front is a third of the way along the path.
    const int front = int(path.size()) / 3;
    for (int i = 0; i < 40 && front - 28 * i >= 0; ++i) {
        const int idx = front - 28 * i;
        const size_t k = size_t(std::min(idx + 1, int(path.size()) - 1));
        const V2 dir = path[k] - path[size_t(idx)];
        const float angle = std::atan2(dir.y, dir.x) * 180 / kPi;
        put(screen, g_frames[spin((i * 7 / 3) % 7 + 1, idx % 48 + 1)], path[size_t(idx)], 1, 90 - angle);
    }
    if (over[t - 1]) putFrame(screen, over[t - 1], cavePos, 1, cave.rotation);
    // The turret aiming at the chain's front.
    const V2 aim = path[size_t(front)] - shooter;
    const float theta = std::atan2(aim.y, aim.x);
    const float r = -theta * 180 / kPi - 90;
    const V2 d(std::cos(theta), std::sin(theta));
    put(screen, g_frames[spin(2, 1)], shooter - d * 67, 0.25f, r + 180);
    put(screen, g_frames[spin(5, 1)], shooter, 0.4f, r + 180);
    put(screen, g_frames[spin(3, 1)], shooter + d * 78, 1, r + 180);
    putFrame(screen, "ballshooter.png", shooter, 1, r);
    put(screen, g_frames["jklmap" + std::to_string(t) + "_coverbg.png"], V2(640, 360), 4.f / 3);
    putFrame(screen, "jkltopmenubg.png", V2(640, 651));
    putFrame(screen, "jklprossbg1.png", V2(640, 680));
    put(screen, load("jklprossbg2.png"), V2(640 - 87, 675)); // half full
    putFrame(screen, "jkllevel.png", V2(950, 675));
    putFrame(screen, "jklscore.png", V2(250, 676));
    const std::string digits = std::to_string(level), score = "1230";
    for (size_t i = 0; i < digits.size(); ++i)
        putFrame(screen, "jklbnum" + std::string(1, digits[i]) + ".png", V2(1000 + 24.f * float(i) + 11, 654 + 20));
    for (size_t i = 0; i < score.size(); ++i)
        putFrame(screen, "jklbnum" + std::string(1, score[i]) + ".png", V2(304 + 24.f * float(i) + 11, 654 + 20));
    putFrame(screen, "jklpausebtn1.png", V2(1175, 670));
    return savePng(screen, argv[3]) ? 0 : 1;
}
