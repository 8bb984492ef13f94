#pragma once
// The one way the game, its tools and the platforms read and write their files.
//
// Reading: the file is opened without blocking (a pipe in its place cannot hold the start), must be
// a regular file (not a folder, pipe, device or socket) of at most its kind's size cap, and is read
// in one bounded pass (a file that grows while it is read past the cap is refused). The caps are far
// above any real file of the kind:
//   Settings        1 MiB   (UserDefault.xml: a few kilobytes)
//   WindowSettings 64 KiB   (window.cfg: a few lines)
//   Replay         48 MiB   (a replay's event caps, see Replay.h, in a file of at most this)
//   Level          64 KiB   (a level file: a few kilobytes)
//   Picture        32 MiB   (PNG or JPEG; the largest sheet is a few megabytes)
//   Sheet           8 MiB   (a sprite sheet's plist, or any other plist)
//   Particles       8 MiB   (a particle plist, which may carry its texture inside)
//   Sound          16 MiB   (an effect)
//   Music          64 MiB   (a track: the largest kind)
// A refusal's message names the file and says why ("... is a pipe", "... is larger than ...").
//
// Writing: writeFileDurably() replaces a file so that at every moment its path names the old or the
// new content whole. The bytes go to a temporary created beside it (exclusively, never through a
// link), are synced, renamed over the target, and the folder is synced. Whatever fails, the
// temporary is removed, so a full disk keeps its last free bytes for the next file. Something in the
// way at the temporary's name (a pipe, a folder, a stale temporary) never blocks the write: a
// stale regular temporary is removed, anything else makes the writer take another name. The target
// is only replaced when it is a regular file, a link to one (the link is replaced), or absent.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class FileKind { Settings, WindowSettings, Replay, Level, Picture, Sheet, Particles, Sound, Music };

constexpr std::size_t fileSizeCap(FileKind kind)
{
    constexpr std::size_t KiB = 1024, MiB = 1024 * KiB;
    switch (kind) {
    case FileKind::Settings: return 1 * MiB;
    case FileKind::WindowSettings: return 64 * KiB;
    case FileKind::Replay: return 48 * MiB;
    case FileKind::Level: return 64 * KiB;
    case FileKind::Picture: return 32 * MiB;
    case FileKind::Sheet: return 8 * MiB;
    case FileKind::Particles: return 8 * MiB;
    case FileKind::Sound: return 16 * MiB;
    case FileKind::Music: return 64 * MiB;
    }
    return 1 * MiB;
}

enum class ReadStatus { Ok, Missing, Refused };

// Reads `path` whole into `bytes`. Missing: nothing at the path (or a dangling link); Refused:
// anything else that stops it. Both leave a message naming the file in `why`.
ReadStatus readFile(const std::string& path, FileKind kind, std::string& bytes, std::string& why);
ReadStatus readFile(const std::string& path, FileKind kind, std::vector<std::uint8_t>& bytes, std::string& why);

// Replaces `path` with `size` bytes durably (see above). False with a message naming the file and
// why when anything failed; the old file is then as it was.
bool writeFileDurably(const std::string& path, const void* data, std::size_t size, std::string& error);
inline bool writeFileDurably(const std::string& path, const std::string& bytes, std::string& error)
{
    return writeFileDurably(path, bytes.data(), bytes.size(), error);
}

// Whether writeFileDurably() may write `path`: something a program is told to write (a recording,
// a screenshot) is checked at its start, before any work is done for it. False with the reason when
// the path is a folder, a device, a pipe or another non-regular file, or its folder is missing or
// not writable.
bool canWriteFile(const std::string& path, std::string& why);

// "a folder", "a pipe", "a device"... for a stat mode that is not a regular file.
const char* fileTypeName(unsigned mode);
// The folder part of `path`: "." for a bare name, "/" for a file at the root.
std::string folderOf(const std::string& path);

} // namespace engine
