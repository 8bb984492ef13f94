#pragma once
// The parts of a picture worth drawing: a region of a texture cut into square tiles, the tiles that
// hold no visible texel dropped and the rest merged into as few rectangles as the rows allow. A big
// overlay that is mostly transparent then costs the rasteriser only the area it shows.
#include "engine/base/Geometry.h"
#include "engine/resources/Texture2D.h"

#include <vector>

namespace engine {

class VisiblePieces {
public:
    // Pieces of `region` (texture pixels, origin top-left, y down; whole pixels) in tiles of `tile`
    // texels, edge tiles cut to the region. A tile counts as visible when a texel with alpha above 0
    // lies in it or one texel around it: linear filtering reads that far, so drawing only the pieces
    // changes no pixel. Each run of visible tiles in a tile row is one rectangle, and runs of equal
    // extent in consecutive rows are joined. False, with `out` empty, when the texture has no pixels
    // on the CPU side to look at (or tile < 1): then the region has to be drawn whole.
    static bool find(const Texture2D& texture, const Rect& region, int tile, std::vector<Rect>& out);
};

} // namespace engine
