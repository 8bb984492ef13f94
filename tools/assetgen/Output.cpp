/*
 * Writes finished pictures, text and raw bytes under the asset root, and holds sheet frames in
 * memory until they are taken for packing. The file members each hand put a small writer; put
 * makes the folders, runs the writer on the full path and counts the result. Frames go another
 * way: frame stores them under the mutex and takeFrames moves the whole map out. The counters and
 * the failure flag are atomics, so they are updated without that lock.
 */
#include "Output.h"

#include "Palette.h"
#include "PlistWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace gen {

std::string numbered(const char* pattern, int a, int b)
{
    // A result longer than 63 characters is cut, and an argument the pattern has no %d for is
    // ignored.
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

template <class Write>
bool Output::put(const std::string& rel, Write&& write)
{
    const std::filesystem::path p = std::filesystem::path(root_) / rel;
    const std::string path = p.string();
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    if (ec) fail("cannot create folder " + p.parent_path().string() + ": " + ec.message());
    if (!write(path)) return fail("cannot write " + path), false;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot read back " + path), true;
    ++files_;
    bytes_ += size;
    return true;
}

bool Output::png(const std::string& rel, const Canvas& c)
{
    return put(rel, [&](const std::string& path) { return savePng(c, path); });
}

bool Output::indexedPng(const std::string& rel, const Canvas& c)
{
    return put(rel, [&](const std::string& path) { return saveIndexedPng(c, path); });
}

bool Output::jpg(const std::string& rel, const Canvas& c, int quality)
{
    return put(rel, [&](const std::string& path) { return saveJpg(c, path, quality); });
}

bool Output::text(const std::string& rel, const std::string& content)
{
    return put(rel, [&](const std::string& path) { return writeTextFile(path, content); });
}

bool Output::bytes(const std::string& rel, const std::vector<uint8_t>& data)
{
    return put(rel, [&](const std::string& path) {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        // Closing flushes the buffer, so a late write error still shows in the stream's state, and
        // put then measures the complete file.
        f.close();
        return bool(f);
    });
}

void Output::frame(const std::string& plist, std::string name, Canvas image, Page page)
{
    std::lock_guard<std::mutex> lock(mutex_);
    frames_[plist].push_back(Frame{std::move(name), std::move(image), page});
}

std::map<std::string, std::vector<Frame>> Output::takeFrames()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(frames_);
}

void Output::fail(const std::string& message)
{
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    failed_ = true;
}

} // namespace gen
