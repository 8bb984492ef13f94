/*
 * Turns resource names into paths and reads the files behind them through one shared instance.
 * Relative names are joined to the folder from resourceRoot(), which is worked out on first need
 * and kept until setResourceRoot replaces it. A failed read gives nullopt, and its path is
 * remembered so that it is logged once.
 */
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"

#include <filesystem>
#include <cctype>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {
std::string defaultRoot()
{
    std::error_code ec;
    // The link names the running program. Where it cannot be read, ec is set instead of an
    // exception thrown, and the current folder is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path assets = exe.parent_path() / "assets";
        if (fs::is_directory(assets, ec)) return assets.string();
    }
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}
} // namespace

FileUtils* FileUtils::getInstance()
{
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& dir)
{
    root_ = dir;
    rootChosen_ = true;
}

const std::string& FileUtils::resourceRoot() const
{
    if (!rootChosen_) {
        root_ = defaultRoot();
        rootChosen_ = true;
    }
    return root_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) return name;
    if (fs::path(name).is_absolute()) return name;
    const std::string& root = resourceRoot();
    // With an empty root, adding "/" would make the name absolute, so it is left relative to the
    // current folder.
    if (root.empty()) return name;
    return root.back() == '/' ? root + name : root + "/" + name;
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& name, const std::string& relativeTo)
{
    if (name.empty() || fs::path(name).is_absolute()) return name;
    const auto slash = relativeTo.find_last_of('/');
    // slash + 1 keeps the slash: for "a/b.plist" the prefix is "a/".
    return slash == std::string::npos ? name : relativeTo.substr(0, slash + 1) + name;
}

bool FileUtils::isFileExist(const std::string& name) const
{
    if (name.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(fullPathForFilename(name), ec);
}

std::optional<std::vector<uint8_t>> FileUtils::getFileData(const std::string& name, FileKind kind) const
{
    const std::string path = fullPathForFilename(name);
    std::vector<uint8_t> data;
    std::string why;
    if (readFile(path, kind, data, why) == ReadStatus::Ok) return data;
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(reportedMutex_);
        // insert reports true just for a path not seen before. The lock covers the set alone, so
        // logging holds up no other thread.
        first = reported_.insert(path).second;
    }
    if (first) log("FileUtils: cannot read \"%s\": %s", name.c_str(), why.c_str());
    return std::nullopt;
}

FileKind FileUtils::kindOfName(const std::string& name)
{
    auto endsWith = [&name](const char* end) {
        const std::size_t n = std::strlen(end);
        if (name.size() < n) return false;
        // The name's characters are lowered but those of end are not, so endings must be passed in
        // lower case.
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != end[i]) return false;
        return true;
    };
    if (endsWith(".png") || endsWith(".jpg") || endsWith(".jpeg")) return FileKind::Picture;
    if (endsWith(".mp3") || endsWith(".ogg") || endsWith(".wav")) return FileKind::Sound;
    if (endsWith(".replay")) return FileKind::Replay;
    return FileKind::Sheet;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    auto data = getFileData(name);
    return data ? std::string(data->begin(), data->end()) : std::string();
}

} // namespace engine
