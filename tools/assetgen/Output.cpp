#include "Output.h"

#include "PlistWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace gen {

std::string Output::prepare(const std::string& rel)
{
    const std::filesystem::path p = std::filesystem::path(root_) / rel;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    if (ec) fail("cannot create folder " + p.parent_path().string() + ": " + ec.message());
    return p.string();
}

void Output::record(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot read back " + path);
    ++files_;
    bytes_ += size;
}

bool Output::png(const std::string& rel, const Canvas& c)
{
    const std::string path = prepare(rel);
    if (!savePng(c, path)) return fail("cannot write " + path), false;
    record(path);
    return true;
}

bool Output::jpg(const std::string& rel, const Canvas& c, int quality)
{
    const std::string path = prepare(rel);
    if (!saveJpg(c, path, quality)) return fail("cannot write " + path), false;
    record(path);
    return true;
}

bool Output::text(const std::string& rel, const std::string& content)
{
    const std::string path = prepare(rel);
    if (!writeTextFile(path, content)) return fail("cannot write " + path), false;
    record(path);
    return true;
}

bool Output::bytes(const std::string& rel, const std::vector<uint8_t>& data)
{
    const std::string path = prepare(rel);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    f.close();
    if (!f) return fail("cannot write " + path), false;
    record(path);
    return true;
}

void Output::frame(const std::string& plist, std::string name, Canvas image)
{
    std::lock_guard<std::mutex> lock(mutex_);
    frames_[plist].push_back(Frame{std::move(name), std::move(image)});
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
