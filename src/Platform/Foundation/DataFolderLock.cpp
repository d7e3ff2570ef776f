#include "Platform/Foundation/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Platform/Foundation/Files.h"

namespace fnd {

DataFolderLock::DataFolderLock(const std::string& folder) : folder_(folder) {
    Files::createDirectories(folder);
    const std::string path = Files::join(folder, kFileName);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A read-only folder may still hold a lock file: a lock needs no write access.
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    int locked;
    do locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno != EWOULDBLOCK) {
            error_ = std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
        outcome_ = Outcome::InUse;
        char text[32] = {};
        const ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
        char* end = nullptr;
        const long pid = n > 0 ? std::strtol(text, &end, 10) : 0;
        if (pid > 0 && end != text) holder_ = pid;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    outcome_ = Outcome::Held;
    // Who holds it, for the message of a second start; a file that cannot be written keeps none.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) return;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

std::string DataFolderLock::message() const {
    switch (outcome_) {
        case Outcome::Held: return "The data folder " + folder_ + " is this program's.";
        case Outcome::InUse:
            return "The data folder " + folder_ + " is in use by another running copy of the game" +
                   (holder_ ? " (process " + std::to_string(*holder_) + ")" : std::string()) +
                   ". Close that one first, or choose another folder with --data-dir.";
        case Outcome::Unavailable: break;
    }
    return "The data folder " + folder_ + " cannot be locked (" + error_ +
           "); nothing keeps another copy of the game from using it at the same time.";
}

} // namespace fnd
