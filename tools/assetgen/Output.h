#pragma once
// Where generated assets go: files under the asset root and sheet frames collected for packing.
// Every member may be called from any worker thread.
#include "Canvas.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace gen {

// Which texture of its sheet a frame goes on. Pictures that only panels opened now and then show go
// on the second one, so that playing never needs it on the device: the game reads it when a panel
// first draws from it.
enum class Page { Main, Panels };

struct Frame {
    std::string name;
    Canvas image;
    Page page = Page::Main;
};

// A picture or frame name from a pattern with up to two %d ("zm%db%d.png").
std::string numbered(const char* pattern, int a, int b = 0);

class Output {
public:
    explicit Output(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }

    // Files by path relative to the root; folders are made as needed. False after a failure.
    bool png(const std::string& rel, const Canvas& c);
    // As png, in 256 colours with their own alpha (Palette.h): for large pictures of few shades.
    bool indexedPng(const std::string& rel, const Canvas& c);
    bool jpg(const std::string& rel, const Canvas& c, int quality);
    bool text(const std::string& rel, const std::string& content);
    bool bytes(const std::string& rel, const std::vector<uint8_t>& data);

    // A frame for the sheet `plist` (a path relative to the root, "jklmarbles.plist").
    void frame(const std::string& plist, std::string name, Canvas image, Page page = Page::Main);
    std::map<std::string, std::vector<Frame>> takeFrames();

    // Marks the run failed with a message on stderr.
    void fail(const std::string& message);
    bool ok() const { return !failed_; }
    std::size_t fileCount() const { return files_; }
    uint64_t byteCount() const { return bytes_; }

private:
    // Makes the folders for `rel`, runs write(path), then counts the file or marks the run failed.
    template <class Write>
    bool put(const std::string& rel, Write&& write);

    std::string root_;
    std::mutex mutex_;
    std::map<std::string, std::vector<Frame>> frames_;
    std::atomic<bool> failed_{false};
    std::atomic<std::size_t> files_{0};
    std::atomic<uint64_t> bytes_{0};
};

} // namespace gen
