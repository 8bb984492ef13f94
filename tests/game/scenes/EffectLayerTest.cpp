/*
 * Checks the cover picture an EffectLayer lays over the game: its theme, size, place and drawing
 * order, the last level that has one, and what happens when its sheet is missing or the layer
 * enters twice. The fixture writes small cover sheets for themes 1 to 4 into a temporary folder
 * and runs an empty scene. Theme and level reach the layer through the shared profile, so they are
 * set before the layer joins the scene, where it gets its cover. The tests then look at the cover
 * sprite and at the quads drawn.
 */
#include "Classes/scenes/EffectLayer.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "game/support/TempAssetFolder.h"

#include "engine/nodes/Scene.h"
#include "engine/resources/UserDefault.h"

#include <string>

class EffectLayerTest : public TempAssetFolder {
protected:
    void SetUp() override
    {
        TempAssetFolder::SetUp();
        // Drops any instance left from before, so that the one made next works on this test's own
        // file.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setFilePath(dir + "/UserDefault.xml");
        // Theme t's cover is a (100 + t) x 60 picture, so the drawn width tells the theme.
        for (int t = 1; t <= 4; ++t)
            writeSheet(sheetName(t), "jklmap" + std::to_string(t) + "_coverbg_tex.png", frameName(t), 100 + t, 60);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->step(1.0f / 60);
    }
    void TearDown() override
    {
        // The profile and the user defaults are shared by the whole process; left alive, the theme
        // and level of one test would reach the next.
        engine::Director::getInstance()->reset();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        TempAssetFolder::TearDown();
    }
    // For theme 2 the sheet is jklmap2_coverbg.plist and the frame inside it jklmap2_coverbg.png;
    // the sheet's picture file has a third name, ending in _tex.png.
    static std::string sheetName(int theme) { return "jklmap" + std::to_string(theme) + "_coverbg.plist"; }
    static std::string frameName(int theme) { return "jklmap" + std::to_string(theme) + "_coverbg.png"; }

    // The game scene's way: a new layer at (0, 0), anchor (0, 0), drawing order 323.
    EffectLayer* enterLayer(int theme, int level, engine::Node* parent = nullptr)
    {
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        profile->currentTheme = theme;
        profile->currentLevel = level;
        EffectLayer* layer = EffectLayer::create();
        layer->setAnchorPoint(engine::Vec2(0, 0));
        layer->setPosition(0, 0);
        (parent ? parent : scene)->addChild(layer, 323);
        return layer;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(EffectLayerTest, eachThemeShowsItsOwnCoverEnlargedAtTheCentre)
{
    for (int theme = 1; theme <= 4; ++theme) {
        SCOPED_TRACE(testing::Message() << "theme " << theme);
        EffectLayer* layer = enterLayer(theme, 10 * (theme - 1) + 3);
        engine::Sprite* cover = layer->getCoverSprite();
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSheetLoaded(sheetName(theme)));
        EXPECT_TRUE(cover->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameName(theme))));
        EXPECT_EQ(cover->getZOrder(), 300);
        EXPECT_FLOAT_EQ(cover->getScaleX(), 4.0f / 3.0f);
        EXPECT_FLOAT_EQ(cover->getScaleY(), 4.0f / 3.0f);
        EXPECT_EQ(cover->getPosition(), engine::Vec2(640, 360));

        const auto quads = quadsOf(layer);
        ASSERT_EQ(quads.size(), 1u);
        engine::Vec2 c[4];
        quads[0].corners(c);
        // Theme 1 gives 101 * 4 / 3 = 134.67 by 80, so x runs from 572.67 to 707.33 and y from 320
        // to 400. The next theme is 1.33 wider, far beyond the tolerance, so a wrong theme's
        // picture fails here.
        const float w = (100 + theme) * 4.0f / 3.0f, h = 60 * 4.0f / 3.0f;
        EXPECT_NEAR(c[0].x, 640 - w / 2, 1e-3);
        EXPECT_NEAR(c[2].x, 640 + w / 2, 1e-3);
        EXPECT_NEAR(c[0].y, 360 - h / 2, 1e-3);
        EXPECT_NEAR(c[2].y, 360 + h / 2, 1e-3);
        layer->removeFromParent();
    }
}

TEST_F(EffectLayerTest, coverIsDrawnOverTheBallsAndTheShooter)
{
    writePNG("ball.png", 56, 56);
    writePNG("shooter.png", 80, 80);
    engine::Layer* game = engine::Layer::create();
    scene->addChild(game);
    engine::Sprite* ball = engine::Sprite::create("ball.png");
    ball->setPosition(640, 360);
    engine::Sprite* shooter = engine::Sprite::create("shooter.png");
    shooter->setPosition(640, 360);
    game->addChild(shooter, 303);
    EffectLayer* layer = enterLayer(3, 23, game);
    game->addChild(ball, 300);  // a ball added after the layer still passes beneath it

    // The quads come in drawing order. The cover's own order of 300 counts only inside its layer;
    // against the shooter at 303 it is the layer's 323 that decides.
    const auto quads = quadsOf(scene);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].texture, ball->getTexture());
    EXPECT_EQ(quads[1].texture, shooter->getTexture());
    EXPECT_EQ(quads[2].texture, layer->getCoverSprite()->getTexture());
    EXPECT_TRUE(layer->getCoverSprite()->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameName(3))));
}

TEST_F(EffectLayerTest, levelsAboveFortyEightHaveNoCover)
{
    struct Case {
        int level;
        bool covered;
    } cases[] = {{1, true}, {48, true}, {49, false}, {90, false}};
    for (const Case& c : cases) {
        // Without this the sheet loaded for level 1 would still be in the cache at level 49, and
        // the check that no sheet is loaded would fail.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EffectLayer* layer = enterLayer(2, c.level);
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        EXPECT_EQ(layer->getCoverSprite() != nullptr, c.covered);
        EXPECT_EQ(engine::SpriteFrameCache::getInstance()->isSheetLoaded(sheetName(2)), c.covered);
        EXPECT_EQ(quadsOf(layer).size(), c.covered ? 1u : 0u);
        layer->removeFromParent();
    }
}

TEST_F(EffectLayerTest, aMissingCoverSheetLogsOnceAndShowsNothing)
{
    // SetUp writes no sheet for theme 7, while level 5 is in the range that has covers, so the
    // layer does look for one.
    lines.clear();
    EffectLayer* layer = enterLayer(7, 5);
    EXPECT_EQ(layer->getCoverSprite(), nullptr);
    EXPECT_TRUE(quadsOf(layer).empty());
    EXPECT_EQ(linesNaming("jklmap7_coverbg"), 1);
}

TEST_F(EffectLayerTest, enteringAgainKeepsOneCover)
{
    EffectLayer* layer = enterLayer(1, 4);
    // Keeps the layer alive while it has no parent; the hold is given back once the scene has it
    // again.
    layer->retain();
    layer->removeFromParent();
    scene->addChild(layer, 323);
    layer->release();
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(quadsOf(layer).size(), 1u);
}

TEST_F(EffectLayerTest, createdOffStageItHasNoCoverYet)
{
    // Never added to a scene, so it does not enter: the size is there from creation, the cover is
    // not.
    EffectLayer* layer = EffectLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getCoverSprite(), nullptr);
    EXPECT_EQ(layer->getContentSize(), engine::Size(1280, 720));
}
