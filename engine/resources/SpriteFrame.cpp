/*
 * Ties a rectangle to its retained texture and derives, on demand, its visible pieces and a
 * narrower packed texture. packedPieces() builds on visiblePieces(), and both keep results for one
 * tile size, so asking for another size can refill the vectors behind pointers handed out earlier.
 * Packing releases the source's CPU pixels, which the packed texture's pixel maker reads back when
 * it runs.
 */
#include "engine/resources/SpriteFrame.h"

#include "engine/resources/PackedColumns.h"
#include "engine/resources/VisiblePieces.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
{
    if (!texture) return nullptr;
    auto* f = new SpriteFrame;
    f->texture_ = texture;
    texture->retain();
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : f->trimmedSize();
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame()
{
    if (texture_) texture_->release();
}

const std::vector<Rect>* SpriteFrame::visiblePieces(int tile)
{
    if (tile < 1 || rotated_ || !texture_) return nullptr;
    if (piecesTile_ == tile) return &pieces_;
    if (!VisiblePieces::find(*texture_, rect_, tile, pieces_)) return nullptr;
    // Set only on success, so a failed search is tried again on the next call.
    piecesTile_ = tile;
    return &pieces_;
}

Texture2D* SpriteFrame::packedPieces(int tile, const std::vector<Rect>** placed)
{
    const std::vector<Rect>* pieces = visiblePieces(tile);
    if (!pieces) return nullptr;
    if (packedTile_ != tile) {
        // Set before trying, so a packing that fails is not repeated for this tile size.
        packedTile_ = tile;
        packed_ = nullptr;
        placed_.clear();
        PackedColumns columns;
        if (columns.plan(texture_->pixelsWide(), *pieces) && texture_->reloadPixels()) {
            packed_ = Texture2D::createWithPixels(columns.width(), texture_->pixelsHigh(), columns.copy(*texture_));
        }
        if (packed_) {
            // The maker holds its own texture reference and a copy of the plan, so it does not
            // depend on this frame.
            packed_->setPixelMaker([source = RefPtr<Texture2D>(texture_), columns] {
                if (!source->reloadPixels()) return std::vector<uint8_t>();
                std::vector<uint8_t> pixels = columns.copy(*source);
                source->releasePixels();
                return pixels;
            });
            for (const Rect& p : *pieces) placed_.push_back(columns.place(p));
            // Drawn from the packed texture only: the whole picture is read again if anything else draws it.
            texture_->releasePixels();
        }
    }
    if (!packed_) return nullptr;
    *placed = &placed_;
    return packed_.get();
}

} // namespace engine
