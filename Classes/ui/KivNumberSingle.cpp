#include "Classes/ui/KivNumberSingle.h"

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"

#include <cstdio>

KivNumberSingle* KivNumberSingle::create(int digit, int spacing, int type)
{
    auto* n = new KivNumberSingle;
    return engine::autoreleased(n, n->init(digit, spacing, type));
}

bool KivNumberSingle::init(int value, int spacing_, int type)
{
    if (!engine::Sprite::init()) return false;
    spacing = spacing_;
    numberType = type;
    digitPicture = engine::Sprite::create();
    digitPicture->setAnchorPoint(engine::Vec2(0, 0));
    digitPicture->setPosition(0, 0);
    addChild(digitPicture);
    setNumber(value);
    return true;
}

std::string KivNumberSingle::frameNameFor(int value) const
{
    static const char* const kPatterns[] = {"eglvlnum%d.png", "jklbnum%d.png", "gp%d.png"};
    if (numberType < 1 || numberType > 3) return std::string();
    char name[32];
    std::snprintf(name, sizeof name, kPatterns[numberType - 1], value);
    return name;
}

void KivNumberSingle::setNumber(int value)
{
    if (value < 0 || value > 9 || value == digit) return;
    digit = value;
    const std::string name = frameNameFor(value);
    engine::SpriteFrame* frame = nullptr;
    if (name.empty()) engine::log("KivNumberSingle: number type %d has no digit pictures", numberType);
    else frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    // Without its frame the digit shows nothing rather than the digit it showed before.
    if (frame) digitPicture->setDisplayFrame(frame);
    else digitPicture->setTexture(nullptr);
}
