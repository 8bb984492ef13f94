#include "platform/desktop/DataDirLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace desktop {

DataDirLock::DataDirLock(const std::string& folder)
{
    // Close-on-exec: a program we start must not hold the folder after we are gone.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = "cannot open the data folder \"" + folder + "\": " + std::strerror(errno);
        return;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        error_ = errno == EWOULDBLOCK
                     ? "the data folder \"" + folder + "\" is in use by another copy of the game"
                     : "cannot lock the data folder \"" + folder + "\": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    fd_ = fd;
}

DataDirLock::~DataDirLock()
{
    if (fd_ >= 0) ::close(fd_); // closing drops the lock
}

} // namespace desktop
