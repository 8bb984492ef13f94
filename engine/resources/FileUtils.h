#pragma once
// Finds and reads resource files. Relative names resolve against one resource root folder; absolute
// paths are used as they are. The root defaults to the "assets" folder next to the program, or the
// current folder when there is none; the game and the tests point it at the generated asset tree.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const;

    // root/name for a relative name, name itself when absolute; empty for an empty name.
    std::string fullPathForFilename(const std::string& name) const;
    // `name` resolved next to `relativeTo` (a sheet's texture next to its sheet): "a/b.plist" and
    // "b.png" give "a/b.png". An absolute `name` is returned unchanged.
    static std::string fullPathFromRelativeFile(const std::string& name, const std::string& relativeTo);
    // True for an existing regular file.
    bool isFileExist(const std::string& name) const;
    // The whole file; nullopt and one log line naming the file when it is missing or unreadable.
    std::optional<std::vector<uint8_t>> getFileData(const std::string& name) const;
    // The whole file as text; empty (and the same log line) when missing.
    std::string getStringFromFile(const std::string& name) const;

private:
    FileUtils() = default;
    mutable std::string root_;
    mutable bool rootChosen_ = false;
};

} // namespace engine
