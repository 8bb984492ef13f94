/*
 * Runs each test in its own empty folder, set as the engine's resource root, and compares the
 * number of live Ref objects before and after. SetUp takes that baseline and redirects the log
 * into lines; tests create files with write and search the log with linesNaming or allLines.
 * TearDown empties everything that may still hold a Ref before it counts, then restores the log
 * and the root and deletes the folder.
 */
#pragma once
// Test base: a fresh temporary resource root, captured log lines, and a leak check once the director
// and the resource caches are cleared (every Ref a test makes must be gone by then).
#include "engine/actions/Animation.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempResourceRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Counts up across the tests of one process: process 4242 uses marble_test_4242_1, then
        // marble_test_4242_2.
        static int serial = 0;
        dir = (std::filesystem::temp_directory_path() /
               ("marble_test_" + std::to_string(getpid()) + "_" + std::to_string(++serial)))
                  .string();
        std::filesystem::create_directories(dir);
        previousRoot_ = engine::FileUtils::getInstance()->resourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(dir);
        // Objects still waiting in the pool from earlier would be counted in the baseline and
        // freed during the test, hiding a leak of the same size.
        engine::AutoreleasePool::instance().drain();
        liveAtStart_ = engine::Ref::liveCount();
        engine::setLogQuiet(true);
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }

    void TearDown() override
    {
        engine::Director::getInstance()->reset();
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        // Drained after the caches are gone, so that releases still pending are carried out before
        // the count is compared.
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(engine::Ref::liveCount(), liveAtStart_) << "objects leaked by the test";
        // The sink captures this, so it must be replaced before the fixture is destroyed.
        engine::setLogSink({});
        engine::setLogQuiet(false);
        engine::FileUtils::getInstance()->setResourceRoot(previousRoot_);
        std::filesystem::remove_all(dir);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    void write(const std::string& name, const std::string& text) { write(name, std::vector<uint8_t>(text.begin(), text.end())); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path p = path(name);
        // Lets a test write names such as "a/b.txt" without making the folder first.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Log lines containing `text`.
    int linesNaming(const std::string& text) const
    {
        // Counts lines, not occurrences: a line holding the text twice adds one.
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    std::string allLines() const
    {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }

    std::string dir;
    std::vector<std::string> lines;

private:
    std::string previousRoot_;
    long liveAtStart_ = 0;
};
