#include "engine/resources/SpriteFrame.h"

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
    piecesTile_ = tile;
    return &pieces_;
}

} // namespace engine
