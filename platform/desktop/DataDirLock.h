#pragma once
// An exclusive lock on the data folder, held for as long as the object lives, so that two copies of
// the game never write one settings file at once. It is an flock on the folder itself: no lock file
// to leave behind, and the system drops it with the process, however that ends.
#include <string>

namespace desktop {

class DataDirLock {
public:
    explicit DataDirLock(const std::string& folder);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held: the folder in use by another copy, or the folder unreadable.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

} // namespace desktop
