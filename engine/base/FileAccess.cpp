#include "engine/base/FileAccess.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::size_t kKiB = 1024, kMiB = 1024 * kKiB;

const char* kindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Settings: return "a settings file";
    case FileKind::WindowSettings: return "a window settings file";
    case FileKind::Replay: return "a replay";
    case FileKind::Level: return "a level file";
    case FileKind::Picture: return "a picture";
    case FileKind::Sheet: return "a sheet";
    case FileKind::Particles: return "a particle file";
    case FileKind::Sound: return "a sound";
    case FileKind::Music: return "music";
    }
    return "a file";
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

std::string sizeText(std::size_t bytes)
{
    if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes / kKiB) + " KiB";
}

std::string tooLarge(const std::string& path, FileKind kind)
{
    return quoted(path) + " is larger than " + sizeText(fileSizeCap(kind)) + ", the most " + kindName(kind) +
           " may be";
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now: a close that fails after a write is a failed write.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

template <class Bytes>
ReadStatus readInto(const std::string& path, FileKind kind, Bytes& bytes, std::string& why)
{
    bytes.clear();
    why.clear();
    // O_NONBLOCK: the open of a pipe returns at once instead of waiting for a writer; fstat then
    // tells what it is.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT) {
            why = quoted(path) + " not found";
            return ReadStatus::Missing;
        }
        why = error == ELOOP ? quoted(path) + " is a loop of links"
                             : quoted(path) + " cannot be opened: " + std::strerror(error);
        return ReadStatus::Refused;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        why = quoted(path) + " cannot be read: " + std::strerror(errno);
        return ReadStatus::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        why = quoted(path) + " is " + fileTypeName(st.st_mode) + ", not a regular file";
        return ReadStatus::Refused;
    }
    const std::size_t cap = fileSizeCap(kind);
    if (st.st_size < 0 || std::uint64_t(st.st_size) > cap) {
        why = tooLarge(path, kind);
        return ReadStatus::Refused;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    // One pass into a buffer of the size fstat gave, one byte more to see the end; a file that grows
    // while it is read is followed up to the cap only.
    std::size_t size = 0;
    bytes.resize(std::size_t(st.st_size) + 1);
    for (;;) {
        if (size == bytes.size()) {
            if (size > cap) {
                bytes.clear();
                why = tooLarge(path, kind);
                return ReadStatus::Refused;
            }
            bytes.resize(std::min(cap + 1, size + std::max<std::size_t>(size, 64 * kKiB)));
        }
        const ssize_t n = ::read(fd.get(), &bytes[size], bytes.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            bytes.clear();
            why = quoted(path) + " cannot be read: " + std::strerror(error);
            return ReadStatus::Refused;
        }
        if (n == 0) break;
        size += std::size_t(n);
    }
    if (size > cap) {
        bytes.clear();
        why = tooLarge(path, kind);
        return ReadStatus::Refused;
    }
    bytes.resize(size);
    return ReadStatus::Ok;
}

bool writeAll(int fd, const char* p, std::size_t left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// Why `path` must not be replaced, or empty when it may: absent, a regular file or a link to one.
std::string targetObstacle(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            // Absent, or a dangling link: the link is replaced like a file.
            return {};
        }
        return errno == ELOOP ? quoted(path) + " is a loop of links" : quoted(path) + ": " + std::strerror(errno);
    }
    if (!S_ISREG(st.st_mode)) return quoted(path) + " is " + fileTypeName(st.st_mode) + ", not a regular file";
    return {};
}

// Creates a temporary beside `path`, exclusively and never through a link. A stale regular temporary
// (a run that died mid-write) is removed and its name reused; a pipe, folder or link in the way is
// left alone and the next name tried. -1 with `error` set when none could be made.
int createTemporary(const std::string& path, std::string& temp, std::string& error)
{
    constexpr int kNames = 16;
    int lastError = 0;
    for (int i = 0; i < kNames; ++i) {
        temp = path + (i == 0 ? std::string(".tmp") : ".tmp" + std::to_string(i));
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd >= 0) return fd;
            lastError = errno;
            if (lastError != EEXIST) {
                error = "cannot create " + quoted(temp) + ": " + std::strerror(lastError);
                return -1;
            }
            struct stat st;
            if (attempt == 0 && ::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(temp.c_str()) == 0)
                continue;
            break;
        }
    }
    error = "cannot create a temporary beside " + quoted(path) + ": every name up to " + quoted(temp) +
            " is taken by something that is not a file";
    return -1;
}

} // namespace

const char* fileTypeName(unsigned mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISREG(mode)) return "a regular file";
    return "not a regular file";
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

ReadStatus readFile(const std::string& path, FileKind kind, std::string& bytes, std::string& why)
{
    return readInto(path, kind, bytes, why);
}

ReadStatus readFile(const std::string& path, FileKind kind, std::vector<std::uint8_t>& bytes, std::string& why)
{
    return readInto(path, kind, bytes, why);
}

bool writeFileDurably(const std::string& path, const void* data, std::size_t size, std::string& error)
{
    error.clear();
    if (path.empty()) {
        error = "no file name to write";
        return false;
    }
    if (std::string why = targetObstacle(path); !why.empty()) {
        error = "will not replace " + why;
        return false;
    }
    std::string temp;
    Fd fd(createTemporary(path, temp, error));
    if (fd.get() < 0) return false;
    bool ok = writeAll(fd.get(), static_cast<const char*>(data), size) && ::fsync(fd.get()) == 0;
    int savedErrno = errno;
    if (!fd.close() && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        error = "cannot write " + quoted(temp) + ": " + std::strerror(savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    // Checked again just before: a folder or device put there meanwhile is not replaced either
    // (rename would take a folder's place only when empty, a device's always).
    if (std::string why = targetObstacle(path); !why.empty()) {
        error = "will not replace " + why;
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + quoted(temp) + " to " + quoted(path) + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    const std::string folder = folderOf(path);
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        // The new file is in place; only its survival across a power cut is uncertain.
        error = "cannot sync the folder " + quoted(folder) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool canWriteFile(const std::string& path, std::string& why)
{
    why.clear();
    if (path.empty()) {
        why = "no file name";
        return false;
    }
    if (std::string obstacle = targetObstacle(path); !obstacle.empty()) {
        why = obstacle;
        return false;
    }
    const std::string folder = folderOf(path);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "the folder " + quoted(folder) + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        why = "the folder " + quoted(folder) + " is not writable: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace engine
