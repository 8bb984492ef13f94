// The theme covers drawn only where they show anything look exactly like the covers drawn whole:
// each theme's game board (background and cover) is drawn both ways by the SDL renderer with the
// generated assets and the two pictures are compared pixel for pixel.
#include "Classes/scenes/EffectLayer.h"
#include "screens/ScreenshotFixture.h"

#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

using CoverPiecesTest = ScreenshotFixture;

TEST_F(CoverPiecesTest, coverDrawnInPiecesLooksExactlyLikeTheWholeCover)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under ctest the leak checker's own tracer crashes at this program's exit (signal 11 while it
    // stops Mesa's drawing threads); the plain build runs the comparison.
    GTEST_SKIP() << "the leak checker cannot stop this process's GL threads at exit";
#endif
    for (int theme = 1; theme <= 4; ++theme) {
        SCOPED_TRACE(testing::Message() << "theme " << theme);
        sharedKivUserDefaultManager()->currentTheme = theme;
        sharedKivUserDefaultManager()->currentLevel = 10 * (theme - 1) + 3;
        Scene* scene = Scene::create();
        Sprite* ground = Sprite::create("jklmaps/jklmap" + std::to_string(theme) + ".jpg");
        ground->setPosition(640, 360);
        ground->setScale(4.0f / 3.0f);
        scene->addChild(ground, -2);
        EffectLayer* layer = EffectLayer::create();
        layer->setAnchorPoint(Vec2(0, 0));
        scene->addChild(layer, 323);
        Director::getInstance()->runWithScene(scene);
        step();
        Sprite* cover = layer->getCoverSprite();
        ASSERT_NE(cover, nullptr);
        ASSERT_GT(cover->getSkipEmptyTiles(), 0);
        const std::vector<Rect>* pieces = cover->displayFrame()->visiblePieces(cover->getSkipEmptyTiles());
        ASSERT_NE(pieces, nullptr);
        float shown = 0;
        for (const Rect& p : *pieces) shown += p.size.width * p.size.height;
        const Size whole = cover->displayFrame()->trimmedSize();
        // What the pieces save: the covers are mostly transparent.
        EXPECT_LT(shown, 0.25f * whole.width * whole.height);
        // Drawn from a narrow texture of the columns the pieces use, unless they span the width (the
        // third theme's icicles): the sheet itself keeps no pixels then.
        const std::vector<Rect>* placed = nullptr;
        const Texture2D* packed = cover->displayFrame()->packedPieces(cover->getSkipEmptyTiles(), &placed);
        if (theme != 3) {
            ASSERT_NE(packed, nullptr);
            EXPECT_LE(packed->pixelsWide() * 4, cover->getTexture()->pixelsWide());
            EXPECT_FALSE(cover->getTexture()->hasPixels());
        }

        step();
        const PixelImage inPieces = readRenderPixels(sdl_);
        shot("cover-pieces-theme" + std::to_string(theme) + ".png");
        cover->setSkipEmptyTiles(0);
        step();
        const PixelImage drawnWhole = readRenderPixels(sdl_);
        ASSERT_EQ(inPieces.rgba.size(), drawnWhole.rgba.size());
        ASSERT_FALSE(drawnWhole.empty());
        int differing = 0, largest = 0;
        for (std::size_t i = 0; i < drawnWhole.rgba.size(); ++i) {
            const int d = std::abs(int(inPieces.rgba[i]) - int(drawnWhole.rgba[i]));
            differing += d != 0;
            largest = std::max(largest, d);
        }
        EXPECT_EQ(differing, 0) << "largest difference " << largest;
        Director::getInstance()->reset();
    }
}

} // namespace
