// assetcontact ASSET_DIR OUT_DIR [--only TEXT --zoom Z]: one contact sheet per frame sheet (every frame, labelled, on a
// checkerboard) and one of all loose pictures, for looking the set over.
#include "Canvas.h"
#include "Font.h"
#include "LoadPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace gen;

namespace {

// Lays the items out in rows on a checkerboard, each scaled to at most `maxSide` (or by `zoom`).
Canvas contactSheet(const std::vector<Frame>& items, int maxSide, int width, float zoom = 1)
{
    // Top-left corner and scale of each item, in item order. Positions are worked out first
    // because the canvas needs its final height before anything can be drawn.
    struct Place { int x, y; float scale; };
    std::vector<Place> places;
    int x = 8, y = 8, rowH = 0;
    for (const Frame& it : items) {
        // Zoom is a ceiling, not a fixed factor: at zoom 1 and maxSide 256 a 512-pixel picture
        // gets 0.5, while a 100-pixel one stays at 1. An empty canvas divides by zero in floating
        // point, so min picks `zoom`.
        const float s = std::min(zoom, float(maxSide) / float(std::max(it.image.width(), it.image.height())));
        // A cell is at least 60 wide to give a tiny picture's label some room, and 16 taller than
        // the picture for the label line.
        const int w = std::max(60, int(float(it.image.width()) * s)), h = int(float(it.image.height()) * s) + 16;
        // A new row starts below the tallest cell of the row just finished.
        if (x + w + 8 > width) x = 8, y += rowH + 10, rowH = 0;
        places.push_back({x, y, s});
        x += w + 10, rowH = std::max(rowH, h);
    }
    // With no items this still gives a sheet 18 pixels high.
    Canvas sheet(width, y + rowH + 10);
    for (int py = 0; py < sheet.height(); ++py)
        for (int px = 0; px < sheet.width(); ++px) {
            const bool dark = ((px / 8) + (py / 8)) % 2;
            sheet.at(px, py) = dark ? Rgba(0.36f, 0.36f, 0.4f, 1) : Rgba(0.5f, 0.5f, 0.55f, 1);
        }
    TextStyle label;
    label.face = Face::Regular, label.size = 10, label.top = label.bottom = hex(0xffffff);
    for (size_t i = 0; i < items.size(); ++i) {
        const Frame& it = items[i];
        const Place& p = places[i];
        const float w = float(it.image.width()) * p.scale, h = float(it.image.height()) * p.scale;
        sheet.drawImageTransformed(it.image, V2(float(p.x) + w * 0.5f, float(p.y) + h * 0.5f), p.scale);
        drawTextLeft(sheet, it.name, V2(float(p.x), float(p.y) + h + 8), label, 200);
    }
    return sheet;
}

// "TEXT" keeps names holding TEXT; "!TEXT" keeps the others.
bool wanted(const std::string& name, const std::string& only)
{
    // An empty `only` keeps all names, because an empty string is found at position 0. For the
    // same reason a lone "!" keeps none.
    if (!only.empty() && only[0] == '!') return name.find(only.substr(1)) == std::string::npos;
    return name.find(only) != std::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    // Options are read by position: argv[4] is the text and argv[6] the zoom, so both must be
    // given together in this order.
    if (argc != 3 && argc != 7) {
        std::fprintf(stderr, "usage: assetcontact ASSET_DIR OUT_DIR [--only TEXT --zoom Z]\n");
        return 2;
    }
    // --only keeps the frames and pictures whose name holds TEXT, drawn Z times larger.
    const std::string only = argc == 7 ? argv[4] : "";
    const float zoom = argc == 7 ? float(std::atof(argv[6])) : 1.f;
    const fs::path root(argv[1]), out(argv[2]);
    fs::create_directories(out);
    std::vector<std::string> textures;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes repeated runs lay the sheets out
    // alike. The list is complete before the first sheet is saved, so this run's output is not
    // picked up.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        if (p.extension() != ".plist") continue;
        std::string texture;
        std::vector<Frame> items = loadSheetFrames(p.string(), &texture);
        // Noted before the filter, so a sheet's texture stays out of the loose pictures even when
        // none of its frames is wanted.
        textures.push_back((p.parent_path() / texture).string());
        items.erase(std::remove_if(items.begin(), items.end(), [&](const Frame& i) { return !wanted(i.name, only); }), items.end());
        if (items.empty()) continue;
        const fs::path dest = out / ("contact_" + p.stem().string() + ".png");
        // The side limit rises with the zoom, otherwise zoom 2 could not enlarge a 256-pixel frame
        // to 512. Below zoom 1 it stays at 256.
        savePng(contactSheet(items, std::max(256, int(256 * zoom)), 2000, zoom), dest.string());
        std::printf("%s: %zu frames -> %s\n", p.filename().c_str(), items.size(), dest.c_str());
    }
    std::vector<Frame> loose;
    for (const fs::path& p : files) {
        if (p.extension() != ".png" && p.extension() != ".jpg") continue;
        if (std::find(textures.begin(), textures.end(), p.string()) != textures.end()) continue;
        if (!wanted(fs::relative(p, root).string(), only)) continue;
        // The path relative to the root serves as label, which tells apart equal file names in
        // different folders.
        loose.push_back({fs::relative(p, root).string(), loadPicture(p.string())});
    }
    const fs::path dest = out / "contact_pictures.png";
    // Zoom is left at its default of 1 here, so loose pictures are never enlarged; a 1280 x 720
    // one is drawn at 0.25.
    savePng(contactSheet(loose, 320, 2000), dest.string());
    std::printf("%zu pictures -> %s\n", loose.size(), dest.c_str());
    return 0;
}
