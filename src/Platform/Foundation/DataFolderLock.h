#pragma once
#include <optional>
#include <string>

namespace fnd {

// One program per data folder: an advisory lock (flock) on the file kFileName in the folder,
// taken without waiting and held until the object goes. The kernel releases it when the process
// ends, however it ends, so a killed program never leaves its folder locked. The game and the
// headless driver take it before they read or write anything in the folder.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    enum class Outcome {
        Held,         // this process holds the folder
        InUse,        // another process holds it
        Unavailable,  // the lock file can be neither made nor opened (a read-only or missing folder)
    };

    // Makes the folder when it is missing.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Outcome outcome() const { return outcome_; }
    const std::string& folder() const { return folder_; }
    // InUse: the process id its holder wrote in the file, when there is one.
    std::optional<long> holder() const { return holder_; }
    // Unavailable: why.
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
