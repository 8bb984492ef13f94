// docshots OUT_DIR [--width W]: the pictures of the README, drawn by the game's own code into an
// offscreen target, exactly as the desktop program draws its frames:
//   menu.png   the welcome menu, its leaves falling, the keyboard focus on Play;
//   play.png   level 1 in play, at the moment a combo shows its bonus;
//   won.png    the won screen of that level, its stars in place;
//   options.png, records.png   the options screen, the focus ring on the music slider, and the
//              records screen (drawn after the level, so that it holds the level's records);
//   editor.png the level editor on a built-in level with its shooter put on a lane;
//   rating.png the level editor with that level rated by the computer player;
//   mylevels.png, rename.png   the page of the player's own levels (eight of them, one rated, one
//              an unfinished draft) and
//              its text entry renaming the first.
// The soak's scripted player plays level 1 (it fires where the loaded ball makes the longest run,
// by the level's own hit test, and swaps when the other ball does better). Pictures are scaled to
// W pixels wide (default 960) and written with 256 colours, so that they stay small enough to
// live in the repository.
#include "Classes/app/AppEntry.h"
#include "Classes/host/KivBridge.h"
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/level/LevelRating.h"
#include "Classes/level/MyLevels.h"
#include "Classes/scenes/LayerEditor.h"
#include "Classes/scenes/LayerThemeSelect.h"
#include "Classes/scenes/MyLevelsCard.h"
#include "Classes/scenes/LayerLevelFailed.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "Classes/scenes/RatingPanel.h"
#include "Classes/scenes/SceneFlow.h"
#include "engine/backends/SdlScreenshot.h"
#include "engine/base/FileAccess.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/UserDefault.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/desktop/RatingWorkers.h"
#include "tools/soak/ScriptedPlayer.h"

#include <stb/stb_image_resize.h>

// In the stb library, but declared only in its implementation part.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;
int gWidth = 960;
std::string gOut;

void frame()
{
    Director::getInstance()->update(kDt);
    Director::getInstance()->draw();
}

// A 256-colour palette for an opaque RGB picture by median cut over its 15-bit colours, and each
// 15-bit colour's nearest entry. Indexed pictures of the game's textured boards are a third of the
// size of full-colour ones and look the same at README size.
struct Palette {
    std::vector<uint8_t> rgb;        // entries * 3
    std::vector<uint8_t> index;      // 32768: 15-bit colour -> entry
};

int key15(const uint8_t* p) { return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3); }

Palette medianCut(const std::vector<uint8_t>& rgb)
{
    std::vector<uint32_t> count(32768, 0);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) ++count[key15(&rgb[i])];
    struct Box {
        std::vector<int> colours;
        uint64_t weight = 0;
    };
    std::vector<Box> boxes(1);
    for (int c = 0; c < 32768; ++c)
        if (count[c]) boxes[0].colours.push_back(c), boxes[0].weight += count[c];
    auto channel = [](int c, int ch) { return (c >> (10 - 5 * ch)) & 31; };
    // Squared error of each channel of a box about its mean, weighted by the pixels.
    auto errors = [&](const Box& box, double out[3]) {
        for (int ch = 0; ch < 3; ++ch) {
            double sum = 0, sum2 = 0;
            for (int c : box.colours) {
                const double v = channel(c, ch), n = count[size_t(c)];
                sum += n * v, sum2 += n * v * v;
            }
            out[ch] = sum2 - sum * sum / double(std::max<uint64_t>(box.weight, 1));
        }
    };
    while (boxes.size() < 256) {
        // Split the box that misrepresents its pixels most (largest squared error), along its
        // channel of largest error, at the weighted mean: a few bright balls among a field of grass
        // get their own entries.
        int pick = -1;
        double worst = 0, pickErr[3] = {0, 0, 0};
        for (int b = 0; b < int(boxes.size()); ++b) {
            if (boxes[size_t(b)].colours.size() < 2) continue;
            double e[3];
            errors(boxes[size_t(b)], e);
            if (e[0] + e[1] + e[2] > worst) worst = e[0] + e[1] + e[2], pick = b, std::copy(e, e + 3, pickErr);
        }
        if (pick < 0) break;
        Box& box = boxes[size_t(pick)];
        const int widest = int(std::max_element(pickErr, pickErr + 3) - pickErr);
        double sum = 0;
        for (int c : box.colours) sum += double(count[size_t(c)]) * channel(c, widest);
        const double mean = sum / double(box.weight);
        Box upper;
        std::vector<int> lower;
        for (int c : box.colours) (channel(c, widest) > mean ? upper.colours : lower).push_back(c);
        if (upper.colours.empty() || lower.empty()) break;
        box.colours = std::move(lower);
        box.weight = 0;
        for (int c : box.colours) box.weight += count[size_t(c)];
        for (int c : upper.colours) upper.weight += count[size_t(c)];
        boxes.push_back(std::move(upper));
    }
    Palette pal;
    for (const Box& box : boxes) {
        double sum[3] = {0, 0, 0};
        for (int c : box.colours)
            for (int ch = 0; ch < 3; ++ch) sum[ch] += double(count[size_t(c)]) * (channel(c, ch) * 8 + 4);
        for (int ch = 0; ch < 3; ++ch) pal.rgb.push_back(uint8_t(std::lround(sum[ch] / double(std::max<uint64_t>(box.weight, 1)))));
    }
    pal.index.resize(32768);
    for (int c = 0; c < 32768; ++c) {
        if (!count[size_t(c)]) continue;
        int best = 0, bestD = 1 << 30;
        for (int e = 0; e < int(pal.rgb.size() / 3); ++e) {
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) {
                const int v = channel(c, ch) * 8 + 4 - pal.rgb[size_t(e) * 3 + size_t(ch)];
                d += v * v;
            }
            if (d < bestD) bestD = d, best = e;
        }
        pal.index[size_t(c)] = uint8_t(best);
    }
    return pal;
}

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
    };
    be32(uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(crc32(&out[start], out.size() - start));
}

// An 8-bit indexed PNG of an opaque RGB picture (stb writes full colour only).
bool writeIndexedPng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb)
{
    const Palette pal = medianCut(rgb);
    std::vector<uint8_t> rows;
    rows.reserve(size_t(w + 1) * size_t(h));
    for (int y = 0; y < h; ++y) {
        rows.push_back(0);  // no filter: indices do not predict
        for (int x = 0; x < w; ++x) rows.push_back(pal.index[size_t(key15(&rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]))]);
    }
    int zlen = 0;
    unsigned char* z = stbi_zlib_compress(rows.data(), int(rows.size()), &zlen, 9);
    if (!z) return false;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                                 uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h),
                                 8, 3, 0, 0, 0};  // 8 bits, palette
    chunk(png, "IHDR", ihdr);
    chunk(png, "PLTE", pal.rgb);
    chunk(png, "IDAT", std::vector<uint8_t>(z, z + zlen));
    std::free(z);
    chunk(png, "IEND", {});
    std::string error;
    if (engine::writeFileDurably(path, png.data(), png.size(), error)) return true;
    std::fprintf(stderr, "docshots: %s\n", error.c_str());
    return false;
}

// The frame just drawn, scaled down, as OUT/name.
bool capture(SDL_Renderer* sdl, const std::string& name)
{
    const PixelImage img = readRenderPixels(sdl);
    if (img.empty()) return false;
    const int w = gWidth, h = gWidth * img.height / img.width;
    std::vector<uint8_t> small(size_t(w) * size_t(h) * 4);
    stbir_resize_uint8_srgb(img.rgba.data(), img.width, img.height, 0, small.data(), w, h, 0, 4, 3, 0);
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
        for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = small[i * 4 + c];
    const std::string path = gOut + "/" + name;
    if (!writeIndexedPng(path, w, h, rgb)) {
        std::fprintf(stderr, "docshots: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("docshots: %s, %d x %d, %ju bytes\n", path.c_str(), w, h, std::uintmax_t(std::filesystem::file_size(path)));
    return true;
}

template <class T>
T* onStage()
{
    Scene* s = Director::getInstance()->getRunningScene();
    return s && s->getChildrenCount() == 1 ? dynamic_cast<T*>(s->getChildren()[0]) : nullptr;
}

// The combo's bonus picture is on the game layer and has grown to full size.
bool comboShown(GameLayer* game)
{
    SpriteFrame* bonus = SpriteFrameCache::getInstance()->spriteFrameByName("jkladd50bg.png");
    if (!game || !bonus) return false;
    for (Node* n : game->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(n); s && s->isFrameDisplayed(bonus) && s->getScale() > 1.5f) return true;
    return false;
}

// Level 1 played until it is won: play.png at its first combo, won.png once the stars are in.
bool playLevel(SDL_Renderer* sdl)
{
    ScriptedPlayer player;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        srand48(long(seed) * 7919);
        Director::getInstance()->replaceScene(GameLayer::sceneForLevel(1));
        bool combo = false;
        for (int f = 0; f < 60 * 60 * 8; ++f) {
            if (GameLayer* game = onStage<GameLayer>()) {
                player.play();
                frame();
                if (!combo && comboShown(game)) combo = capture(sdl, "play.png");
                continue;
            }
            frame();
            if (onStage<LayerLevelFailed>()) break;
            if (onStage<LayerLevelWin>() && combo) {
                for (int k = 0; k < 60 * 3; ++k) frame();  // the stars fly in
                player.reset();
                return capture(sdl, "won.png");
            }
        }
        std::printf("docshots: level 1 with seed %u %s; once more\n", seed, combo ? "lost" : "had no combo");
    }
    player.reset();
    return false;
}

// The options screen with the focus ring on its first slider, then the records screen.
bool otherScreens(SDL_Renderer* sdl)
{
    InputQueue* input = Director::getInstance()->getInputQueue();
    SceneFlow::go(Screen::Options, 0);
    for (int f = 0; f < 30; ++f) frame();
    input->controlPressed(Control::Up);
    input->controlReleased(Control::Up);
    for (int f = 0; f < 10; ++f) frame();
    if (!capture(sdl, "options.png")) return false;
    SceneFlow::go(Screen::Records, 0);
    for (int f = 0; f < 30; ++f) frame();
    return capture(sdl, "records.png");
}

// The level editor on a built-in level, its shooter put on a lane by touch: the stretch drawn red.
bool editorScreen(SDL_Renderer* sdl)
{
    SceneFlow::go(Screen::Editor, 0);
    for (int f = 0; f < 10; ++f) frame();
    LayerEditor* editor = nullptr;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren())
        if ((editor = dynamic_cast<LayerEditor*>(child))) break;
    if (!editor) return false;
    editor->open(builtInLevelFile(3));
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    auto tap = [touches](Vec2 p) {
        touches->touchBegan(1, p);
        touches->touchEnded(1, p);
        for (int f = 0; f < 2; ++f) frame();
    };
    tap(LayerEditor::toolPosition(3));  // the shooter tool
    tap(editor->curve()[editor->curve().size() / 2]);
    for (int f = 0; f < 10; ++f) frame();
    if (!capture(sdl, "editor.png")) return false;
    // The same level as it was, rated by the computer player in the game's own worker processes.
    editor->open(builtInLevelFile(3));
    desktop::installRatingStarter(MARBLE_DESKTOP_PROGRAM);
    tap(RatingPanel::kButtonAt);
    for (int f = 0; f < 6000 && editor->ratingPanel()->state() == RatingPanel::State::Running; ++f) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (editor->ratingPanel()->state() != RatingPanel::State::Done) return false;
    for (int f = 0; f < 4; ++f) frame();
    return capture(sdl, "rating.png");
}

// The player's own levels: eight built-in levels saved as theirs (one only begun), the first rated, on the last
// page of the theme selection; then the text entry renaming the first, a name half typed.
bool myLevelsScreen(SDL_Renderer* sdl)
{
    const MyLevels folder(MyLevels::defaultFolder());
    const int levels[] = {3, 12, 17, 25, 33, 38, 44, 8};
    for (int level : levels) {
        LevelFile made = builtInLevelFile(level);
        if (level == 33) {
            // A draft: its path only begun.
            made.mainPath.resize(12);
            made.secondPath.clear();
            made.crossings.clear();
        }
        std::string file, error;
        if (!folder.add(made, file, error)) return false;
    }
    LevelRatingResult rating;
    rating.casualPlays = 32;
    rating.casualWins = 21;
    rating.expertPlays = 8;
    rating.expertWins = 6;
    keepRating(levelFileKey(builtInLevelFile(12)), rating);
    sharedKivUserDefaultManager()->saveLevelFileBest(levelFileKey(builtInLevelFile(12)), 18450);
    sharedKivUserDefaultManager()->currentTheme = 99;  // the last page
    SceneFlow::go(Screen::ThemeSelect, 0);
    for (int f = 0; f < 20; ++f) frame();
    LayerThemeSelect* select = nullptr;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren())
        if ((select = dynamic_cast<LayerThemeSelect*>(child))) break;
    if (!select || !select->getMyLevelsCard()) return false;
    if (!capture(sdl, "mylevels.png")) return false;
    MyLevelsCard* card = select->getMyLevelsCard();
    const Vec2 corner = Vec2(640, 340) - Vec2(card->getContentSize().width / 2, card->getContentSize().height / 2);
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(1, corner + card->renameButton(0));
    touches->touchEnded(1, corner + card->renameButton(0));
    for (int f = 0; f < 2; ++f) frame();
    InputQueue* input = Director::getInstance()->getInputQueue();
    for (int i = 0; i < 8; ++i) input->text(InputEvent::kTextErase);  // "Level 12" gone
    for (char c : std::string("Dunes at dus")) input->text(char32_t(c));
    for (int f = 0; f < 10; ++f) frame();
    return capture(sdl, "rename.png");
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--width" && i + 1 < argc) gWidth = std::atoi(argv[++i]);
        else if (gOut.empty()) gOut = a;
    }
    if (gOut.empty() || gWidth < 64 || gWidth > 1280) {
        std::fprintf(stderr, "usage: docshots OUT_DIR [--width W]\n");
        return 2;
    }
    std::filesystem::create_directories(gOut);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A fresh profile: the first run's menu, level 1 unlocked.
    char dataDir[] = "/tmp/docshots_XXXXXX";
    if (!mkdtemp(dataDir)) return 1;
    static desktop::DesktopHostBridge host;
    KivBridge::setHostBridge(&host);
    UserDefault::getInstance()->setFilePath(std::string(dataDir) + "/UserDefault.xml");
    const char* assets = std::getenv("MARBLE_ASSETS");
    FileUtils::getInstance()->setResourceRoot(assets && assets[0] ? assets : MARBLE_ASSET_DIR);

    int code = 1;
    {
        desktop::Options options;
        // A screenshot run draws into the 1280 x 720 offscreen target; the frames are driven here and
        // the file named is never written.
        options.screenshot = gOut + "/unused.png";
        options.frames = 1;
        options.mute = true;
        options.dataDir = dataDir;
        desktop::DesktopApp app(options);
        if (app.init()) {
            appentry::surfaceCreated(1280, 720);
            for (int f = 0; f < 140; ++f) frame();
            // The keyboard focus shows on Play, as after the first arrow key.
            Director::getInstance()->getInputQueue()->controlPressed(Control::Down);
            Director::getInstance()->getInputQueue()->controlReleased(Control::Down);
            for (int f = 0; f < 10; ++f) frame();
            if (capture(app.sdlRenderer(), "menu.png") && playLevel(app.sdlRenderer()) && otherScreens(app.sdlRenderer()) &&
                editorScreen(app.sdlRenderer()) && myLevelsScreen(app.sdlRenderer()))
                code = 0;
            appentry::shutdown();
        }
    }
    std::filesystem::remove_all(dataDir);
    SDL_Quit();
    return code;
}
