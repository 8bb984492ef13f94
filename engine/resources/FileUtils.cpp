/*
 * Turns resource names into paths under one root folder and reads whole files from there.
 * Existence checks and reads both resolve the name through fullPathForFilename, which asks
 * resourceRoot for the folder. That folder is worked out on first use and then kept, unless
 * setResourceRoot has already chosen one; a later call still replaces it.
 */
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {
std::string defaultRoot()
{
    std::error_code ec;
    // On Linux this link names the running program, so its assets folder is found from any current
    // folder. If the link cannot be read, the current folder is used instead.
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
    // With an empty root the name stays relative to the current folder; adding a slash would make
    // it absolute.
    if (root.empty()) return name;
    return root.back() == '/' ? root + name : root + "/" + name;
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& name, const std::string& relativeTo)
{
    if (name.empty() || fs::path(name).is_absolute()) return name;
    const auto slash = relativeTo.find_last_of('/');
    // Without a slash in relativeTo there is no folder to copy, so name is returned as it is.
    return slash == std::string::npos ? name : relativeTo.substr(0, slash + 1) + name;
}

bool FileUtils::isFileExist(const std::string& name) const
{
    if (name.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(fullPathForFilename(name), ec);
}

std::optional<std::vector<uint8_t>> FileUtils::getFileData(const std::string& name) const
{
    const std::string path = fullPathForFilename(name);
    std::error_code ec;
    // Also turns away directories, which Linux lets a stream open.
    if (!fs::is_regular_file(path, ec)) {
        log("FileUtils: file not found: \"%s\" (looked for %s)", name.c_str(), path.c_str());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log("FileUtils: cannot read \"%s\" (%s)", name.c_str(), path.c_str());
        return std::nullopt;
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    auto data = getFileData(name);
    // A missing file and an empty one look the same here; getFileData tells them apart.
    return data ? std::string(data->begin(), data->end()) : std::string();
}

} // namespace engine
