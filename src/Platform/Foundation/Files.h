#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace fnd {

// The program's data folder and plain file access.
//
// The data folder is $XDG_DATA_HOME/<application name> (default ~/.local/share/<application
// name>) unless set at start-up (--data-dir, tests). It and the documents folder are created on
// first use.
class Files {
public:
    // From now on a write that the system answers by ending the program fails instead, and is
    // told as any failed write is: one past the file size limit (RLIMIT_FSIZE, as a wrapper sets
    // it) with EFBIG, where SIGXFSZ ended the program unsaved; one into a pipe that nobody reads
    // any more (the output piped into a program that ended) with EPIPE, where SIGPIPE did: such
    // a console line is lost. Programs it starts begin with the defaults again.
    static void failWritesInsteadOfEnding();

    static std::string dataDirectory();
    static void setDataDirectory(std::string path);
    // The name the program hands over at start-up; the executable's name until then.
    static void setApplicationName(std::string name);
    // <data folder>/Documents
    static std::string documentsDirectory();

    // Whether the regular file at the path, reached through a symbolic link, is one of the
    // caller's own kind (a store, a level, an analytics log...).
    using Kind = std::function<bool(const std::string& path)>;

    // Opens the regular file at `path` with open(2)'s `flags` (close-on-exec, never a
    // controlling terminal), never waiting on what is there: a FIFO, a device, a socket or a
    // folder is refused before it is opened, and checked again once opened. A symbolic link is
    // followed, but with O_CREAT a missing file is made only at the path itself, never through
    // a link. The descriptor, or -1 with `error` telling why: the system's reason, or "not a
    // regular file (a FIFO)" and the like. `shared` tells whether the file may be another's: it
    // was reached through a symbolic link or has other names (hard links).
    static int openRegular(const std::string& path, int flags, std::string* error = nullptr, bool* shared = nullptr);
    // The whole content of a regular file (a link is followed), refused as openRegular refuses,
    // or when it holds more than `maxBytes` (before anything is read); `error` tells why.
    static std::optional<std::vector<uint8_t>> readBytes(const std::string& path, std::string* error = nullptr,
                                                         size_t maxBytes = std::numeric_limits<size_t>::max());
    static std::optional<std::string> readText(const std::string& path, std::string* error = nullptr,
                                               size_t maxBytes = std::numeric_limits<size_t>::max());
    // Atomic: the bytes go to a temporary file beside the target (under the first free name of
    // the process's own, whatever else took one), are flushed and fsynced, and the file is
    // renamed over the target. Only a regular file or a new file is written:
    // anything else at the path (a folder, a FIFO, a device) is refused. A symbolic link is
    // written through to the file it names; given `ownKind`, only to an existing file of that
    // kind (a link to nothing or to another kind of file is refused). Missing parent folders
    // are created. False on any failure, which leaves the target as it was; `error` then tells
    // why.
    static bool writeBytesAtomically(const std::string& path, const void* data, size_t size,
                                     std::string* error = nullptr, const Kind& ownKind = {});
    static bool writeBytesAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool writeTextAtomically(const std::string& path, const std::string& text, std::string* error = nullptr,
                                    const Kind& ownKind = {});

    enum class Creation { Created, Taken, Failed };
    // For a file that must be new: the bytes go to a temporary file as above, which takes the
    // path only when nothing is there, so the file appears whole or not at all and whatever
    // is at the path (a file, a link, anything) is never replaced: Taken then. Missing parent
    // folders are created. Failed on any other failure (`error` tells why).
    static Creation createBytesExclusively(const std::string& path, const void* data, size_t size,
                                           std::string* error = nullptr);
    // Removes the temporary files that writes to `path` left behind when their process was
    // killed (those of live processes stay). Returns how many were removed.
    static int removeStaleTemporaries(const std::string& path);
    // `base` when nothing is there (or it cannot be looked up), else `base` + "-2", "-3"...
    // whichever is free first.
    static std::string unusedPath(const std::string& base);
    // Moves a file the program cannot read out of its way, to "<path>.corrupt-<UTC timestamp>"
    // (an unused name, never over another file), with one console line: "<what> <path> is
    // unreadable; moved it to <aside> and <then>", or, when the move fails, "<what> <path> is
    // unreadable and could not be moved aside (<why>); <then>, and the next save replaces it".
    // Given `reason` (why it could not be read), "unreadable: <reason>" is said. True when it was
    // moved.
    static bool moveAsideUnreadable(const std::string& path, const std::string& what, const std::string& then,
                                    const std::string& reason = "");
    // Reads a file the program keeps for itself (its store, its game services file) and hands
    // its text to `take`, which says whether it could use it. Nothing at the path: false, and
    // nothing is said. Else one console line tells what went wrong: what is not a regular file
    // (a folder, a FIFO, a device, a link to nothing) is left as it is, "<what> <path> cannot be
    // read: <why>; <then>"; a regular file larger than `maxBytes` (never read), unreadable, or
    // refused by `take` is moved aside (moveAsideUnreadable). True when `take` took it.
    static bool readOwnFile(const std::string& path, size_t maxBytes, const std::function<bool(const std::string&)>& take,
                            const std::string& what, const std::string& then);

    // Whether the path names a file, a folder or anything else there (through a link).
    static bool exists(const std::string& path);
    // Whether anything has the name itself: a link to nothing, or one that loops, too.
    static bool nameTaken(const std::string& path);
    // True when the folder is there; else `error` tells the first failure's reason.
    static bool createDirectories(const std::string& path, std::string* error = nullptr);
    static bool removeFile(const std::string& path);
    // Base + "/" + name (no separator doubled).
    static std::string join(const std::string& base, const std::string& name);
};

} // namespace fnd
