/*
 * Lays a string out as a row of child sprites, one per byte, rebuilt whole on each text change.
 * The width limit must be set before the text, because the scale is worked out there.
 */
#include "Classes/ui/TextLine.h"

#include "engine/nodes/Sprite.h"

#include <algorithm>

using namespace engine;

std::string TextLine::shown(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (!hasGlyph(static_cast<unsigned char>(c))) c = '?';
    return out;
}

TextLine* TextLine::create(const std::string& text, float maxWidth)
{
    auto* line = new TextLine;
    const bool ok = line->init();
    if (ok) {
        line->maxWidth_ = maxWidth;
        line->setAnchorPoint(Vec2(0.5f, 0.5f));
        line->setText(text);
    }
    return autoreleased(line, ok);
}

void TextLine::setText(const std::string& text)
{
    text_ = text;
    removeAllChildrenWithCleanup(true);
    float pen = 0, height = kHeight;
    for (char c : shown(text)) {
        // shown() has left only codes 0x20 to 0x7e, so the number is never negative.
        Sprite* letter = Sprite::createWithSpriteFrameName("txtchar" + std::to_string(int(c)) + ".png");
        if (!letter) continue;
        const Size size = letter->getContentSize();
        letter->setAnchorPoint(Vec2(0, 0));
        letter->setPosition(pen - kOverhang, 0);
        addChild(letter);
        // A picture 30 wide moves the pen by 20, so neighbouring pictures overlap by 10.
        pen += std::max(0.0f, size.width - 2 * kOverhang);
        height = size.height;
    }
    width_ = pen;
    setContentSize(Size(pen, height));
    // A pen of 400 against a limit of 200 gives 0.5; an empty line never reaches the division.
    setScale(maxWidth_ > 0 && pen > maxWidth_ ? maxWidth_ / pen : 1.0f);
}
