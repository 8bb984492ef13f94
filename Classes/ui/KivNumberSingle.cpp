/*
 * Turns a digit and a picture type into a frame shown on a child sprite. init() stores the type
 * and makes the child before it calls setNumber(), which needs both. setNumber() takes the frame
 * name from the virtual frameNameFor() and keeps the frame it finds in one static table, so later
 * digits can skip the lookup.
 */
#include "Classes/ui/KivNumberSingle.h"

#include "engine/base/Log.h"
#include "engine/resources/FrameTable.h"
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
    static const char* const kPatterns[] = {"eglvlnum%d.png", "jklbnum%d.png", "gp%d.png", "optnum%d.png"};
    if (numberType < 1 || numberType > 4) return std::string();
    char name[32];
    std::snprintf(name, sizeof name, kPatterns[numberType - 1], value);
    return name;
}

void KivNumberSingle::setNumber(int value)
{
    // digit starts at -1, so the first value in 0..9 gets past this test.
    if (value < 0 || value > 9 || value == digit) return;
    digit = value;
    // Score pop-ups make a number on every clear: each digit picture is looked up by name once.
    static engine::FrameTable<engine::SpriteFrame*, 4 * 10> digits;
    engine::SpriteFrame* frame = nullptr;
    if (numberType < 1 || numberType > 4) {
        engine::log("KivNumberSingle: number type %d has no digit pictures", numberType);
    } else {
        // Ten slots per type: type 3 with digit 4 gives (3 - 1) * 10 + 4 = 24. A lookup that finds
        // nothing stores null, so it does not count as kept.
        engine::SpriteFrame*& kept = digits[std::size_t((numberType - 1) * 10 + value)];
        if (!kept) kept = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameNameFor(value));
        frame = kept;
    }
    // Without its frame the digit shows nothing rather than the digit it showed before.
    if (frame) digitPicture->setDisplayFrame(frame);
    else digitPicture->setTexture(nullptr);
}
