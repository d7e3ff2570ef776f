#pragma once
#include <optional>
#include <string>

namespace fnd {

// One program per data folder: an advisory lock (flock) on the folder itself, taken without
// waiting and held until the object goes, so nothing put at a name inside the folder can turn
// it off or be written through. The kernel releases it when the process ends, however it ends,
// so a killed program never leaves its folder locked; programs the process starts do not
// inherit it. The holder names itself in the note kNoteName, which replaces whatever had that
// name (never written through a link). The game and the headless driver take the lock before
// they read or write anything in the folder.
class DataFolderLock {
public:
    static constexpr const char* kNoteName = "instance.lock";

    enum class Outcome {
        Held,         // this process holds the folder
        InUse,        // another process holds it
        Unavailable,  // the folder can be neither made nor locked
    };

    // Makes the folder when it is missing.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Outcome outcome() const { return outcome_; }
    const std::string& folder() const { return folder_; }
    // InUse: the process id its holder wrote in the note, when there is one.
    std::optional<long> holder() const { return holder_; }
    // Unavailable: why, the reason of the first step that failed.
    const std::string& error() const { return error_; }
    // One sentence for the person who started the program: the folder is in use (by which
    // process), or could not be locked (and why).
    std::string message() const;

private:
    std::string folder_;
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::optional<long> holder_;
    std::string error_;
};

} // namespace fnd
