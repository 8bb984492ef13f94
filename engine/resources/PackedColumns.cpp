/*
 * Merges the column ranges that pieces of a texture need into bands, then copies those bands side
 * by side. plan() has to succeed first: copy() and place() only follow the bands it leaves, and a
 * failed plan leaves none. copy() expects a source as wide as the one planned for.
 */
#include "engine/resources/PackedColumns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
} // namespace

bool PackedColumns::plan(int sourceWidth, const std::vector<Rect>& pieces)
{
    bands_.clear();
    width_ = 0;
    if (!isPowerOfTwo(sourceWidth) || pieces.empty()) return false;
    std::vector<Band> spans;
    for (const Rect& p : pieces) {
        const int x0 = int(std::floor(p.minX())), x1 = int(std::ceil(p.maxX()));
        if (x0 < 0 || x1 >= sourceWidth || x1 <= x0) return false;
        // The test above leaves x1 + 1 <= sourceWidth, so the extra column on the right exists; on
        // the left it is clamped at 0.
        spans.push_back({std::max(0, x0 - 1), x1 + 1, 0});
    }
    std::sort(spans.begin(), spans.end(), [](const Band& a, const Band& b) { return a.from < b.from; });
    // A band starting at column 0 comes first, at packed column 0: the left edge stays an edge.
    int used = 0;
    for (const Band& s : spans) {
        // Overlapping or touching spans share columns: 3 to 11 and 9 to 15 become 3 to 15, 12
        // columns, packed to a width of 16.
        if (!bands_.empty() && s.from <= bands_.back().to) {
            const int grown = std::max(bands_.back().to, s.to);
            used += grown - bands_.back().to;
            bands_.back().to = grown;
        } else {
            bands_.push_back({s.from, s.to, used});
            used += s.to - s.from;
        }
    }
    int width = 1;
    while (width < used) width *= 2;
    if (width >= sourceWidth) {
        bands_.clear();
        return false;
    }
    width_ = width;
    return true;
}

std::vector<uint8_t> PackedColumns::copy(const Texture2D& source) const
{
    const int w = source.pixelsWide(), h = source.pixelsHigh();
    const std::vector<uint8_t>& px = source.pixels();
    if (width_ <= 0 || px.size() != std::size_t(w) * std::size_t(h) * 4) return {};
    std::vector<uint8_t> out(std::size_t(width_) * std::size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px.data() + std::size_t(y) * std::size_t(w) * 4;
        uint8_t* to = out.data() + std::size_t(y) * std::size_t(width_) * 4;
        for (const Band& b : bands_) std::memcpy(to + std::size_t(b.at) * 4, row + std::size_t(b.from) * 4, std::size_t(b.to - b.from) * 4);
    }
    return out;
}

Rect PackedColumns::place(const Rect& piece) const
{
    // A band from 40 packed at 12 moves a piece at x 41 to 13; a piece outside the bands comes
    // back unmoved.
    for (const Band& b : bands_)
        if (piece.minX() >= float(b.from) && piece.maxX() <= float(b.to))
            return Rect(piece.minX() - float(b.from - b.at), piece.minY(), piece.size.width, piece.size.height);
    return piece;
}

} // namespace engine
