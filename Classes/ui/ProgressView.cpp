/*
 * Shows progress by cropping a sprite's texture rectangle to a width. The picture has to be set
 * first, then the total, then the current value: the total fixes the pixels per unit from the
 * whole picture's width, and both progress setters return at once while there is no sprite. A new
 * total changes nothing on screen until setCurrentProgress() runs.
 */
#include "Classes/ui/ProgressView.h"

#include "engine/base/Log.h"

#include <algorithm>

ProgressView* ProgressView::create()
{
    auto* v = new ProgressView;
    return engine::autoreleased(v, v->init());
}

void ProgressView::setForegroundTexture(const char* file)
{
    if (foregroundSprite) removeChild(foregroundSprite, true);
    foregroundSprite = engine::Sprite::create(file ? file : "");
    barRect = foregroundSprite->getTextureRect();
    const float width = foregroundSprite->getContentSize().width;
    // With the anchor on the left edge, a narrower crop takes width off the right end only.
    foregroundSprite->setAnchorPoint(engine::Vec2(0, 0.5f));
    foregroundSprite->setPosition(-width / 2, 0);
    addChild(foregroundSprite);
}

void ProgressView::swapForegroundTexture(const char* file)
{
    const float total = totalProgress, current = currentProgress;
    setForegroundTexture(file);
    // Works the scale out again from the new picture's width, which setCurrentProgress() then
    // uses.
    if (total > 0) setTotalProgress(total);
    setCurrentProgress(current);
}

void ProgressView::setTotalProgress(float total)
{
    if (!foregroundSprite) return;
    if (!(total > 0)) {
        // Nothing can be shown against an empty total; a division would make the width meaningless.
        engine::log("ProgressView: total progress %g is not positive, the bar stays empty", total);
        totalProgress = 0;
        progressScale = 0;
        return;
    }
    progressScale = barRect.size.width / total;
    totalProgress = total;
}

void ProgressView::setCurrentProgress(float value)
{
    if (!foregroundSprite) return;
    // With a bar 200 pixels wide and a total of 50 the scale is 4: a value of 20 shows 80 pixels,
    // and 70 is clamped to 50, the full 200.
    value = value > 0 ? std::min(value, totalProgress) : 0;  // also turns NaN into 0
    currentProgress = value;
    const float width = std::min(value * progressScale, barRect.size.width);
    const engine::Rect shown = foregroundSprite->getTextureRect();
    setForegroundTextureRect(engine::Rect(shown.origin.x, shown.origin.y, width, barRect.size.height));
}

void ProgressView::setForegroundTextureRect(const engine::Rect& rect)
{
    if (foregroundSprite) foregroundSprite->setTextureRect(rect);
}
