#pragma once
// The texel columns a set of pieces of a texture reads, gathered side by side into a narrower picture
// of the same height: the columns of every piece and the one on either side that linear filtering
// reaches. A mostly transparent overlay drawn in pieces (VisiblePieces) then needs only this picture
// on the device instead of the whole texture, and every sample lands on the same texels with the same
// weights, as long as both widths are powers of two (texture coordinates are then exact) and no piece
// reaches the right edge (where the device would repeat the edge texel).
#include "engine/base/Geometry.h"
#include "engine/resources/Texture2D.h"

#include <cstdint>
#include <vector>

namespace engine {

class PackedColumns {
public:
    // Plans the packing of `pieces` (texels of a texture `sourceWidth` wide, whole numbers). False
    // when it would not make the picture narrower or could move a sample (see above).
    bool plan(int sourceWidth, const std::vector<Rect>& pieces);
    // The packed width, a power of two.
    int width() const { return width_; }
    // The packed picture of `source` (whose pixels must be on the CPU side): its planned columns,
    // every row; the columns past them are transparent. Empty without the source's pixels.
    std::vector<uint8_t> copy(const Texture2D& source) const;
    // Where a planned piece lies in the packed picture.
    Rect place(const Rect& piece) const;

private:
    struct Band {
        int from, to, at;  // source columns [from, to) land at packed column `at`
    };
    std::vector<Band> bands_;
    int width_ = 0;
};

} // namespace engine
