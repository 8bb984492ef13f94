#include "Classes/scenes/EffectLayer.h"

#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/track/LevelCatalogue.h"
#include "engine/resources/SpriteFrameCache.h"

#include <cstdio>

namespace {
constexpr int kLastCoveredLevel = kPlayableLevels;
constexpr int kCoverZ = 300;
constexpr float kCoverScale = 4.0f / 3.0f;  // the same enlargement as the theme backgrounds
// The cover is a full-screen picture, nearly all of it transparent: drawn in tiles of this many
// texels (40 screen pixels at 4/3), only where it shows anything.
constexpr int kCoverTile = 30;
}

EffectLayer* EffectLayer::create()
{
    auto* l = new EffectLayer;
    return engine::autoreleased(l, l->init());
}

bool EffectLayer::init() { return engine::Layer::init(); }

void EffectLayer::onEnter()
{
    engine::Layer::onEnter();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    if (profile->currentLevel > kLastCoveredLevel) return;

    // Entering again (a re-added layer) replaces the cover instead of stacking a second one.
    if (coverSprite) {
        removeChild(coverSprite, true);
        coverSprite = nullptr;
    }
    char sheet[48], frameName[48];
    std::snprintf(sheet, sizeof sheet, "jklmap%d_coverbg.plist", profile->currentTheme);
    std::snprintf(frameName, sizeof frameName, "jklmap%d_coverbg.png", profile->currentTheme);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(sheet);
    // A missing sheet has already been logged by the cache; looking up its frame would log again.
    if (!cache->isSheetLoaded(sheet)) return;
    engine::SpriteFrame* frame = cache->spriteFrameByName(frameName);
    if (!frame) return;

    coverSprite = engine::Sprite::createWithSpriteFrame(frame);
    coverSprite->setSkipEmptyTiles(kCoverTile);
    coverSprite->setScale(kCoverScale);
    coverSprite->setPosition(640, 360);
    addChild(coverSprite, kCoverZ);
}
