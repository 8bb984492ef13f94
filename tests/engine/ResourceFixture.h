/*
 * Test images are encoded in memory, stored below a temporary folder with write, and found by the
 * engine because SetUp points the process-wide resource root at that folder. SetUp also routes log
 * lines into the fixture and notes how many Ref objects are alive. TearDown drops the caches and
 * drains the pool before it compares that number, then puts the log and the root back. linesNaming
 * and allLines read the captured log.
 */
#pragma once
// Shared fixture of the resource tests: a fresh temporary resource root, captured log lines, empty
// caches, and a leak check (every Ref made during a test is gone once the caches are dropped).
#include "engine/Animation.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace restest {

// Encodes w x h pixels (colour of each from `pixel(x, y)`) with the given channel count.
inline std::vector<uint8_t> encode(int w, int h, int channels, const std::function<engine::Color4B(int, int)>& pixel,
                                   bool jpeg = false)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = pixel(x, y);
            const uint8_t all[4] = {c.r, c.g, c.b, c.a};
            // One channel takes red as the grey value; two channels are grey and alpha, so the
            // second byte is c.a and not c.g. With three, the copy stops before alpha.
            if (channels == 1) raw.push_back(c.r);
            else if (channels == 2) raw.insert(raw.end(), {c.r, c.a});
            else raw.insert(raw.end(), all, all + channels);
        }
    std::vector<uint8_t> out;
    // stb may deliver the file in several pieces, hence appending. The lambda captures nothing so
    // that it converts to a plain function pointer; the vector travels through ctx instead.
    auto append = [](void* ctx, void* data, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
    };
    // The 95 is the JPEG quality. JPEG is lossy, so decoded pixels only come close to the input,
    // while PNG gives them back exactly.
    if (jpeg) stbi_write_jpg_to_func(append, &out, w, h, channels, raw.data(), 95);
    else stbi_write_png_to_func(append, &out, w, h, channels, raw.data(), w * channels);
    return out;
}

inline std::vector<uint8_t> solidPNG(int w, int h, engine::Color4B c = engine::Color4B(200, 100, 50, 255))
{
    return encode(w, h, 4, [c](int, int) { return c; });
}

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel test runs apart and the serial keeps tests of one process
        // apart.
        static int serial = 0;
        dir_ = (std::filesystem::temp_directory_path() /
                ("res_test_" + std::to_string(getpid()) + "_" + std::to_string(++serial)))
                   .string();
        std::filesystem::create_directories(dir_);
        previousRoot_ = engine::FileUtils::getInstance()->resourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(dir_);
        // Objects still waiting in the pool would raise the baseline and, once freed, hide a leak
        // of the same size.
        engine::AutoreleasePool::instance().drain();
        liveAtStart_ = engine::Ref::liveCount();
        engine::setLogQuiet(true);
        engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }

    void TearDown() override
    {
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(engine::Ref::liveCount(), liveAtStart_) << "objects leaked by the test";
        // The sink holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        engine::setLogSink({});
        engine::setLogQuiet(false);
        engine::FileUtils::getInstance()->setResourceRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Building the vector explicitly selects the overload below; the text is stored byte for byte.
    void write(const std::string& name, const std::string& text) { write(name, std::vector<uint8_t>(text.begin(), text.end())); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path p = path(name);
        // A name may contain folders, such as "a/b.png", and opening the stream would not create
        // them.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Log lines containing `text`.
    int linesNaming(const std::string& text) const
    {
        return int(std::count_if(lines_.begin(), lines_.end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    std::string allLines() const
    {
        std::string s;
        for (const auto& l : lines_) s += l + "\n";
        return s;
    }

    std::vector<std::string> lines_;
    std::string dir_;
    std::string previousRoot_;
    long liveAtStart_ = 0;
};

} // namespace restest
