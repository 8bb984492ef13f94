#pragma once
// A rectangle of a texture shown as one picture, as packed in a frame sheet.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/resources/Texture2D.h"

#include <vector>

namespace engine {

class SpriteFrame : public Ref {
public:
    // rect: the frame's pixels in the texture, origin top-left, y down, as a sheet stores it; when
    // rotated, the picture is stored turned 90 degrees clockwise, so rect's width and height are swapped
    // relative to the picture. offset: where the trimmed picture's centre sits relative to the centre of
    // the untrimmed picture (y up). originalSize: the untrimmed picture size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false, Vec2 offset = Vec2(),
                               Size originalSize = Size());
    ~SpriteFrame() override;

    Texture2D* texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    // The picture's trimmed size as shown (rect with width and height swapped back when rotated).
    Size trimmedSize() const { return rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size; }
    // The visible pieces of the frame's rectangle in tiles of `tile` texels (VisiblePieces), found
    // once and kept, so they outlive the texture's CPU pixels. Null when they cannot be known: a
    // rotated frame, or pixels already gone before the first call. Then the frame is drawn whole.
    const std::vector<Rect>* visiblePieces(int tile);
    // Those pieces gathered into a narrower texture of their own (PackedColumns), made once with
    // them: the frame's texture then gives up its CPU pixels and a renderer holds only the packed
    // one. *placed gets each piece's texels in it, in the order of visiblePieces(). Null when packing
    // saves nothing or cannot draw the same pixels: the pieces then come from the frame's texture.
    // After a lost device the packed texture is made again from the frame's texture.
    Texture2D* packedPieces(int tile, const std::vector<Rect>** placed);

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    int piecesTile_ = 0;  // tile size `pieces_` was found for; 0: none found yet
    std::vector<Rect> pieces_;
    int packedTile_ = 0;  // tile size the packing was tried for; 0: not yet
    RefPtr<Texture2D> packed_;
    std::vector<Rect> placed_;
};

} // namespace engine
