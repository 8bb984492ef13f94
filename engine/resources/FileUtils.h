#pragma once
// Finds and reads resource files. Relative names resolve against one resource root folder; absolute
// paths are used as they are. The root defaults to the "assets" folder next to the program, or the
// current folder when there is none; the game and the tests point it at the generated asset tree.
#include "engine/base/FileAccess.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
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
    // The whole file, read through engine::readFile with `kind`'s size cap; nullopt and a log line
    // naming the file and why when it is missing, unreadable, too large or not a regular file. The
    // line is written once per name: a missing picture asked for on every shot says so once.
    std::optional<std::vector<uint8_t>> getFileData(const std::string& name, FileKind kind) const;
    // The same with the kind told by the name's ending (kindOfName).
    std::optional<std::vector<uint8_t>> getFileData(const std::string& name) const
    {
        return getFileData(name, kindOfName(name));
    }
    // The whole file as text; empty (and the same log line) when it cannot be read.
    std::string getStringFromFile(const std::string& name) const;
    // .png and .jpg pictures, .plist sheets, .mp3/.ogg/.wav sounds, .replay replays; anything else
    // is taken for a sheet.
    static FileKind kindOfName(const std::string& name);

private:
    FileUtils() = default;
    mutable std::string root_;
    mutable bool rootChosen_ = false;
    // Names already reported as unreadable (pictures may be read on the decoding threads).
    mutable std::mutex reportedMutex_;
    mutable std::set<std::string> reported_;
};

} // namespace engine
