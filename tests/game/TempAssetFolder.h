/*
 * Gives each test its own empty resource folder and checks that the test leaves no engine objects
 * alive. SetUp redirects file lookup and the log and records the live object count; TearDown
 * empties the engine's shared holders, compares the count, then restores what was redirected. In
 * between, tests write pictures and sheets into the folder, draw node trees into a recording
 * renderer and search the captured log lines.
 */
#pragma once
// Test helper: a fresh temporary resource root holding made-up pictures and sheets, captured log
// lines, and a leak check once the caches and the director are cleared.
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A derived fixture that overrides SetUp or TearDown has to call these versions as well, or the
// folder and the leak check are lost.
class TempAssetFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int serial = 0;
        // The process id separates test programs running at the same time, and the serial
        // separates tests within one program.
        dir = (std::filesystem::temp_directory_path() /
               ("game_test_" + std::to_string(getpid()) + "_" + std::to_string(++serial)))
                  .string();
        std::filesystem::create_directories(dir);
        previousRoot_ = engine::FileUtils::getInstance()->resourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(dir);
        // Drained before counting: objects still waiting in the pool from earlier would raise the
        // starting count and then vanish, upsetting the comparison at the end.
        engine::AutoreleasePool::instance().drain();
        liveAtStart_ = engine::Ref::liveCount();
        engine::setLogQuiet(true);
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }

    void TearDown() override
    {
        // The order matters: the director and the caches let go of their objects first, then the
        // pool drops its pending references, and only then is the count meaningful.
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(engine::Ref::liveCount(), liveAtStart_) << "objects leaked by the test";
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        engine::setLogSink({});
        engine::setLogQuiet(false);
        engine::FileUtils::getInstance()->setResourceRoot(previousRoot_);
        std::filesystem::remove_all(dir);
    }

    // A w x h PNG of one opaque colour.
    void writePNG(const std::string& name, int w, int h)
    {
        std::vector<uint8_t> rgba(std::size_t(w) * h * 4, 255);
        const std::filesystem::path p = std::filesystem::path(dir) / name;
        // Lets a name contain subfolders, such as "a/b.png".
        std::filesystem::create_directories(p.parent_path());
        // A fatal assertion leaves only this helper, so the calling test carries on after a failed
        // write.
        ASSERT_NE(stbi_write_png(p.string().c_str(), w, h, 4, rgba.data(), w * 4), 0) << name;
    }

    void writeText(const std::string& name, const std::string& text)
    {
        const std::filesystem::path p = std::filesystem::path(dir) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    // A sheet `plist` with one frame `frame` covering the whole w x h picture `texture`.
    void writeSheet(const std::string& plist, const std::string& texture, const std::string& frame, int w, int h)
    {
        writePNG(texture, w, h);
        const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
        // For a 10 x 20 picture the frame is {{0,0},{10,20}} and the source size {10,20}:
        // untrimmed, unrotated and without offset. Names go in unescaped, so they must not contain
        // XML characters such as & or <.
        writeText(plist,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                  "<key>frames</key><dict><key>" + frame + "</key><dict>"
                  "<key>frame</key><string>{{0,0}," + size + "}</string>"
                  "<key>offset</key><string>{0,0}</string>"
                  "<key>rotated</key><false/>"
                  "<key>sourceSize</key><string>" + size + "</string>"
                  "</dict></dict>\n"
                  "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>" + texture + "</string></dict>\n"
                  "</dict></plist>\n");
    }

    int linesNaming(const std::string& text) const
    {
        int n = 0;
        // Counts lines, not occurrences: a line holding the text twice adds one.
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    // Every quad a node tree draws, corners in design units.
    static std::vector<engine::QuadCommand> quadsOf(engine::Node* root)
    {
        engine::RecordingRenderer r;
        r.beginFrame();
        root->visit(r, engine::AffineTransform::identity());
        // The quads are returned by value, so they outlive the local renderer.
        return r.quads;
    }

    std::string dir;
    std::vector<std::string> lines;

private:
    std::string previousRoot_;
    // Live objects at the start, since singletons may already hold some; the test must return to
    // this number, not to zero.
    long liveAtStart_ = 0;
};
