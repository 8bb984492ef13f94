/*
 * Turns a texture rectangle or a sprite frame into quad commands. A new picture is retained and
 * goes through setTextureRectInternal, which sets the content size and the drawn box quad_ and
 * marks the kept texture corners stale; draw works them out again only then. With tile skipping
 * on, draw sends one quad per visible tile, unless the frame is rotated or its pieces are not
 * known.
 */
#include "engine/nodes/Sprite.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

Sprite* Sprite::create()
{
    auto* s = new Sprite;
    return autoreleased(s, s->init());
}

Sprite* Sprite::create(const std::string& file)
{
    Sprite* s = create();
    if (Texture2D* t = TextureCache::getInstance()->addImage(file)) s->setTexture(t);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(frameName));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    Sprite* s = create();
    if (frame) s->setDisplayFrame(frame);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPixels)
{
    Sprite* s = create();
    // Both calls are guarded: setTextureRect would give even a sprite without a texture the
    // rectangle's size.
    if (texture) {
        s->setTexture(texture);
        s->setTextureRect(rectInPixels);
    }
    return s;
}

Sprite::~Sprite()
{
    if (texture_) texture_->release();
    if (frame_) frame_->release();
}

bool Sprite::init()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Sprite::setTexture(Texture2D* texture)
{
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    // The frame describes a region of the old texture, so it cannot outlive the change.
    if (frame_) {
        frame_->release();
        frame_ = nullptr;
    }
    if (texture_) setTextureRect(Rect(0, 0, texture_->contentSize().width, texture_->contentSize().height));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRectInternal(rect, false, rect.size, Vec2()); }

// A 100 x 80 frame trimmed to 60 x 40 with offset (5, -10) gets quad_ at (20 + 5, 20 - 10) = (25,
// 10), while the content size stays 100 x 80, so trimming does not shift the layout.
void Sprite::setTextureRectInternal(const Rect& rect, bool rotated, Size untrimmed, Vec2 offset)
{
    rect_ = rect;
    rotated_ = rotated;
    uvDirty_ = true;
    // A rotated frame stored as 20 x 50 texels shows as 50 x 20.
    const Size shown = rotated ? Size(rect.size.height, rect.size.width) : rect.size;
    setContentSize(untrimmed);
    // The trimmed picture sits centred in the untrimmed box, moved by the frame offset (y up).
    quad_ = Rect((untrimmed.width - shown.width) * 0.5f + offset.x, (untrimmed.height - shown.height) * 0.5f + offset.y,
                 shown.width, shown.height);
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Sprite: setDisplayFrame with a null frame ignored");
        return;
    }
    // Retained first, because this may be the frame already shown, and releasing that could drop
    // its last reference.
    frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    Texture2D* t = frame->texture();
    // The texture is swapped by hand because setTexture would drop the frame just stored.
    if (t != texture_) {
        if (t) t->retain();
        if (texture_) texture_->release();
        texture_ = t;
    }
    setTextureRectInternal(frame->rect(), frame->isRotated(), frame->originalSize(), frame->offset());
    if (pieceTile_) preparePieces();
}

void Sprite::setDisplayFrameWithName(const std::string& frameName)
{
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(frameName)) setDisplayFrame(f);
}

void Sprite::setSkipEmptyTiles(int tile)
{
    pieceTile_ = tile > 0 ? tile : 0;
    if (pieceTile_) preparePieces();
}

void Sprite::preparePieces()
{
    // Found and packed now, while the frame's pixels are surely still on the CPU side.
    const std::vector<Rect>* placed = nullptr;
    // Only the call matters here; drawPieces asks again with the same tile size.
    if (frame_) frame_->packedPieces(pieceTile_, &placed);
}

// In a 128 x 128 texture, a 16 x 16 region at (32, 64) spans u 0.25 to 0.375 and v 0.5 to 0.625,
// so its unrotated bottom-left corner is (0.25, 0.625).
void Sprite::texelCorners(const Rect& texels, const Texture2D* texture, Vec2 uv[4]) const
{
    const float tw = float(texture->pixelsWide()), th = float(texture->pixelsHigh());
    const float u0 = texels.minX() / tw, u1 = texels.maxX() / tw;
    const float v0 = texels.minY() / th, v1 = texels.maxY() / th;
    // Corners bl, br, tr, tl of the picture in texture space (v grows downwards). A rotated frame is
    // stored turned a quarter clockwise: the picture's top edge lies along the region's right edge.
    if (rotated_) {
        uv[0] = Vec2(u0, v0);
        uv[1] = Vec2(u0, v1);
        uv[2] = Vec2(u1, v1);
        uv[3] = Vec2(u1, v0);
    } else {
        uv[0] = Vec2(u0, v1);
        uv[1] = Vec2(u1, v1);
        uv[2] = Vec2(u1, v0);
        uv[3] = Vec2(u0, v0);
    }
    // Flips swap corners after the rotation is undone, so they mirror the picture as seen, not as
    // stored.
    if (flipX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY_) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
}

// Inline: the whole picture, one quad per frame, is the common case.
inline void Sprite::drawPart(Renderer& renderer, const AffineTransform& world, const Rect& local, const Vec2 uv[4],
                             const Texture2D* texture) const
{
    QuadCommand q;
    q.texture = texture;
    q.local = local;
    q.transform = world;
    for (int i = 0; i < 4; ++i) q.uv[i] = uv[i];
    // Colour, opacity and blend are read at each draw, so changing them need not touch uvDirty_.
    q.color = Color4B(color_.r, color_.g, color_.b, opacity_);
    q.blend = blend_;
    renderer.applyClip(q);
    renderer.drawQuad(q);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world)
{
    if (!texture_ || quad_.size.width <= 0 || quad_.size.height <= 0) return;
    // A null list falls through to the whole picture, while an empty one goes to drawPieces and
    // draws nothing.
    const std::vector<Rect>* pieces = frame_ && pieceTile_ ? frame_->visiblePieces(pieceTile_) : nullptr;
    if (pieces && !rotated_) {
        drawPieces(renderer, world, *pieces);
        return;
    }
    if (uvDirty_) {
        texelCorners(rect_, texture_, uv_);
        uvDirty_ = false;
    }
    drawPart(renderer, world, quad_, uv_, texture_);
}

// Apart from the whole picture's way, which then needs little of the stack and few saved registers.
__attribute__((noinline)) void Sprite::drawPieces(Renderer& renderer, const AffineTransform& world, const std::vector<Rect>& pieces)
{
    const std::vector<Rect>* placed = nullptr;
    const Texture2D* packed = frame_->packedPieces(pieceTile_, &placed);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Rect& p = pieces[i];
        // Texture rows run down, the content box's y runs up; a flip mirrors the piece's place.
        const float x = flipX_ ? rect_.maxX() - p.maxX() : p.minX() - rect_.minX();
        // With rect_ covering rows 100 to 200 and a piece covering 110 to 126, the piece starts
        // 200 - 126 = 74 above the bottom, or 110 - 100 = 10 when flipped.
        const float y = flipY_ ? p.minY() - rect_.minY() : rect_.maxY() - p.maxY();
        const Rect local(quad_.minX() + x, quad_.minY() + y, p.size.width, p.size.height);
        const Texture2D* texture = packed ? packed : texture_;
        Vec2 uv[4];
        // Entry i of placed is piece i's region in the packed texture, so both lists must run in
        // step; without a packed texture the piece is read from its own place in the sheet.
        texelCorners(packed ? (*placed)[i] : p, texture, uv);
        drawPart(renderer, world, local, uv, texture);
    }
}

} // namespace engine
