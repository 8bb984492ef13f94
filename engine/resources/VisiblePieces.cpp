/*
 * Finds the parts of a texture region worth drawing by testing the alpha bytes of one tile after
 * another, left to right and top to bottom. Visible neighbours in a row grow into a run, and a run
 * that repeats one from the row above lengthens that rectangle in `out` instead of adding another.
 * Two parallel lists, replaced after each row, carry what the next row needs.
 */
#include "engine/resources/VisiblePieces.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Whether any texel of [x0, x1) x [y0, y1), grown by one texel and kept inside the texture, is visible.
bool anyVisible(const Texture2D& t, int x0, int y0, int x1, int y1)
{
    const int w = t.pixelsWide(), h = t.pixelsHigh();
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    x1 = std::min(w, x1 + 1), y1 = std::min(h, y1 + 1);
    const uint8_t* px = t.pixels().data();
    for (int y = y0; y < y1; ++y) {
        // Alpha is the last of a texel's four bytes, hence the + 3: with w = 10, x0 = 2 and y = 1
        // the scan starts at byte (10 + 2) * 4 + 3 = 51.
        const uint8_t* row = px + (std::size_t(y) * std::size_t(w) + std::size_t(x0)) * 4 + 3;
        for (int x = x0; x < x1; ++x, row += 4)
            if (*row) return true;
    }
    return false;
}

struct Run {
    int x0, x1;  // texel columns, end exclusive
};

} // namespace

bool VisiblePieces::find(const Texture2D& texture, const Rect& region, int tile, std::vector<Rect>& out)
{
    out.clear();
    const int w = texture.pixelsWide(), h = texture.pixelsHigh();
    // anyVisible reads the buffer through a raw pointer, so its size must match the dimensions
    // before any tile is tested.
    if (tile < 1 || texture.pixels().size() != std::size_t(w) * std::size_t(h) * 4) return false;
    const int rx0 = std::clamp(int(region.minX()), 0, w), ry0 = std::clamp(int(region.minY()), 0, h);
    const int rx1 = std::clamp(int(region.maxX()), rx0, w), ry1 = std::clamp(int(region.maxY()), ry0, h);

    std::vector<Run> previous;      // the runs of the row of tiles above
    std::vector<std::size_t> open;  // index in `out` of the rectangle each previous run extends
    for (int y0 = ry0; y0 < ry1; y0 += tile) {
        const int y1 = std::min(y0 + tile, ry1);
        std::vector<Run> runs;
        for (int x0 = rx0; x0 < rx1; x0 += tile) {
            const int x1 = std::min(x0 + tile, rx1);
            if (!anyVisible(texture, x0, y0, x1, y1)) continue;
            // A skipped tile leaves a gap, so x1 == x0 holds only for direct neighbours: with tile
            // 16, {0, 16} followed by a visible tile at 16 becomes {0, 32}.
            if (!runs.empty() && runs.back().x1 == x0) runs.back().x1 = x1;
            else runs.push_back({x0, x1});
        }
        std::vector<std::size_t> extended;
        for (const Run& r : runs) {
            auto same = std::find_if(previous.begin(), previous.end(), [&](const Run& p) { return p.x0 == r.x0 && p.x1 == r.x1; });
            if (same != previous.end()) {
                // `open` has one entry per run of `previous`, in the same order, so a position in
                // one serves the other.
                const std::size_t i = open[std::size_t(same - previous.begin())];
                out[i].size.height = float(y1) - out[i].minY();
                extended.push_back(i);
            } else {
                extended.push_back(out.size());
                out.emplace_back(float(r.x0), float(y0), float(r.x1 - r.x0), float(y1 - y0));
            }
        }
        previous = std::move(runs);
        open = std::move(extended);
    }
    return true;
}

} // namespace engine
