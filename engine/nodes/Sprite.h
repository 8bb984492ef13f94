#pragma once
// A picture node: a texture rectangle or a sprite frame. Content size is the frame's untrimmed size;
// the default anchor is the centre. Colour tints the picture, opacity fades it. A sprite whose
// picture could not be found is empty: it has no texture, size 0 and draws nothing.
#include "engine/nodes/Node.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    // Empty sprite.
    static Sprite* create();
    // Picture file by path (through the texture cache).
    static Sprite* create(const std::string& file);
    // Frame of a loaded sheet by name (through the sprite-frame cache).
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    ~Sprite() override;
    bool init() override;

    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* displayFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_ == frame; }
    // Looks the frame up in the sprite-frame cache; a missing name leaves the picture as it is.
    void setDisplayFrameWithName(const std::string& frameName);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // Shows rect (pixels, origin top-left) of the current texture, unrotated.
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return rect_; }

    void setFlipX(bool flip) { flipX_ = flip; uvDirty_ = true; }
    void setFlipY(bool flip) { flipY_ = flip; uvDirty_ = true; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    bool isEmpty() const { return texture_ == nullptr; }
    // Draw only the tiles of `tile` x `tile` texels of the frame that hold a visible texel (see
    // VisiblePieces): the same pixels, without asking the rasteriser for the transparent rest. For big,
    // mostly empty overlays. 0 (the default) draws the whole picture; so does a sprite without a
    // frame, or whose frame's pieces cannot be known (rotated in its sheet, pixels gone).
    void setSkipEmptyTiles(int tile);
    int getSkipEmptyTiles() const { return pieceTile_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

private:
    void setTextureRectInternal(const Rect& rect, bool rotated, Size untrimmed, Vec2 offset);
    void preparePieces();
    // Texture coordinates of the corners of `texels` of `texture`, in QuadCommand order, flips and
    // rotation applied.
    void texelCorners(const Rect& texels, const Texture2D* texture, Vec2 uv[4]) const;
    // One quad: `local` in the content box showing the texture corners `uv` of `texture`.
    void drawPart(Renderer& renderer, const AffineTransform& world, const Rect& local, const Vec2 uv[4],
                  const Texture2D* texture) const;
    // Only the visible tiles of the frame (setSkipEmptyTiles), each its own quad.
    void drawPieces(Renderer& renderer, const AffineTransform& world, const std::vector<Rect>& pieces);

    // What drawing the whole picture reads first and together (see Node).
    Texture2D* texture_ = nullptr;  // retained
    SpriteFrame* frame_ = nullptr;  // retained
    Rect quad_;                     // the drawn part inside the content box
    // The whole picture's texture corners, kept between frames: they change only with the texture,
    // its rectangle or a flip.
    Vec2 uv_[4];
    BlendFunc blend_;
    int pieceTile_ = 0;
    bool rotated_ = false;
    bool uvDirty_ = true;
    bool flipX_ = false, flipY_ = false;
    Rect rect_;                     // in the texture, as stored (swapped when rotated)
};

} // namespace engine
