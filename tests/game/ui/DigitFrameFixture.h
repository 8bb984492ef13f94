#pragma once
// Fixture of the number-display tests: digit frames of every picture family registered by hand
// (digit d of a family is a (10 + d) x 30 picture, so a quad's width tells the digit), a running
// scene to put displays on, captured log lines and a leak check at the end.
#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

class DigitFrameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override
    {
        engine::AutoreleasePool::instance().drain();
        liveAtStart_ = engine::Ref::liveCount();
        engine::setLogQuiet(true);
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
        for (const char* pattern : {"eglvlnum%d.png", "jklbnum%d.png", "gp%d.png", "jkltarnum%d.png"})
            for (int d = 0; d <= 9; ++d) addFrame(frameName(pattern, d), 10 + d, 30);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step();  // the scene enters
    }

    void TearDown() override
    {
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(engine::Ref::liveCount(), liveAtStart_) << "objects leaked by the test";
        engine::setLogSink({});
        engine::setLogQuiet(false);
    }

    static std::string frameName(const char* pattern, int d)
    {
        char name[32];
        std::snprintf(name, sizeof name, pattern, d);
        return name;
    }

    static void addFrame(const std::string& name, int w, int h)
    {
        engine::Texture2D* tex = engine::Texture2D::createWithPixels(w, h, std::vector<uint8_t>(std::size_t(w) * h * 4, 255));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create(tex, engine::Rect(0, 0, float(w), float(h))), name);
    }

    static engine::SpriteFrame* frame(const char* pattern, int d)
    {
        return engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameName(pattern, d));
    }

    static void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->step(kDt);
    }

    // Bottom-left corners (design units) and widths of every quad the scene draws.
    struct DrawnDigit {
        float x, y, width;
    };
    std::vector<DrawnDigit> drawn() const
    {
        engine::RecordingRenderer r;
        r.beginFrame();
        scene->visit(r, engine::AffineTransform::identity());
        std::vector<DrawnDigit> out;
        for (const engine::QuadCommand& q : r.quads) {
            engine::Vec2 c[4];
            q.corners(c);
            out.push_back({c[0].x, c[0].y, c[1].x - c[0].x});
        }
        return out;
    }

    int linesNaming(const std::string& text) const
    {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> lines;

private:
    long liveAtStart_ = 0;
};
