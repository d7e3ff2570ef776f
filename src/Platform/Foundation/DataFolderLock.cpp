#include "Platform/Foundation/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Platform/Foundation/Files.h"

namespace fnd {

namespace {

// The largest note read: a process id and a line break.
constexpr size_t kNoteBytes = 32;

} // namespace

DataFolderLock::DataFolderLock(const std::string& folder) : folder_(folder) {
    if (!Files::createDirectories(folder, &error_)) return;
    // Read access is all a lock needs: a read-only folder can be held too.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    int locked;
    do locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    const std::string note = Files::join(folder, kNoteName);
    if (locked != 0) {
        const int failure = errno;
        ::close(fd_);
        fd_ = -1;
        if (failure != EWOULDBLOCK) {
            error_ = std::strerror(failure);
            return;
        }
        outcome_ = Outcome::InUse;
        const std::string text = Files::readText(note, nullptr, kNoteBytes).value_or("");
        char* end = nullptr;
        const long pid = std::strtol(text.c_str(), &end, 10);
        if (pid > 0 && end != text.c_str()) holder_ = pid;
        return;
    }
    outcome_ = Outcome::Held;
    // Whatever had the note's name goes (a link goes, not what it names); a folder there, or a
    // read-only folder, leaves the holder unnamed.
    const std::string pid = std::to_string(::getpid()) + "\n";
    ::unlink(note.c_str());
    Files::createBytesExclusively(note, pid.data(), pid.size());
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
