#pragma once
// A horizontal progress bar: the bar picture is shown from its left edge up to the fraction
// current / total of its width, centred on the view's position.
//
// It has no create function of its own in the game's usage: `new ProgressView` hands the caller one
// reference, which it gives up once the view is added to a layer (create() is the autoreleased form).
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

class ProgressView : public engine::Node {
public:
    ProgressView() = default;
    static ProgressView* create();

    // The bar picture (file through the texture cache), anchor (0, 0.5) at (-width / 2, 0). A second
    // call replaces the first bar.
    void setForegroundTexture(const char* file);
    // Another bar picture of the same size in place of the first, the progress kept.
    void swapForegroundTexture(const char* file);
    // The value of a full bar; only once the bar exists. A total of 0 or less leaves the bar empty.
    void setTotalProgress(float total);
    // Shows `value` clamped to 0..total; only once the bar exists.
    void setCurrentProgress(float value);
    // The part of the bar's texture to show (pixels, origin top-left).
    void setForegroundTextureRect(const engine::Rect& rect);

    engine::Sprite* getForegroundSprite() const { return foregroundSprite; }
    float getTotalProgress() const { return totalProgress; }
    float getCurrentProgress() const { return currentProgress; }
    float getProgressScale() const { return progressScale; }

private:
    engine::Sprite* foregroundSprite = nullptr;  // child, held by this node
    float totalProgress = 0;
    float currentProgress = 0;
    float progressScale = 1.0f;  // bar pixels per unit of progress
    engine::Rect barRect;        // the whole bar picture in its texture
};
