/*
 * Gives file access for saved data and picks the data folder. Reads take only regular files under
 * a size limit. Writes go to a fsynced temporary file beside the target, which is renamed over it
 * before the folder is fsynced. Writes resolve symbolic links themselves, so a link to an ordinary
 * file is written through, while one to a folder, device or FIFO is refused. Temporary names carry
 * the writer's process id, which lets stale ones be cleared. Files that cannot be read or parsed
 * are renamed aside under a timestamped name and reported on the console.
 */
#include "Platform/Foundation/Files.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <errno.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "Platform/Foundation/EventLog.h"

namespace fs = std::filesystem;

namespace fnd {

namespace {

std::mutex& dirMutex() { static std::mutex m; return m; }
std::string& dataDirOverride() { static std::string s; return s; }
std::string& applicationName() { static std::string s; return s; }

std::string defaultDataDirectory() {
    // program_invocation_short_name is glibc's name for the running program, used when no
    // application name was set.
    const std::string name = applicationName().empty() ? program_invocation_short_name : applicationName();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is used. With HOME=/home/u and no such variable, the folder
    // is /home/u/.local/share/<name>.
    if (xdg && *xdg == '/') return (fs::path(xdg) / name).string();
    const char* home = std::getenv("HOME");
    fs::path base = (home && *home) ? fs::path(home) / ".local" / "share" : fs::temp_directory_path();
    return (base / name).string();
}

// write may take fewer bytes than asked, so the rest is written again from where it stopped; an
// interrupted call is retried.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// An fsync on the folder makes a rename or a new name in it durable. An empty parent means the
// current folder, and a folder that cannot be opened is passed over.
void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// Both signals end the process by default. With a handler installed, a write that hits a file-size
// limit or a closed pipe instead returns EFBIG or EPIPE and is reported as a failed write.
void Files::failWritesInsteadOfEnding() {
    struct sigaction action {};
    action.sa_handler = [](int) {};  // a handler, not SIG_IGN: an exec puts the default back
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
    sigaction(SIGPIPE, &action, nullptr);
}

std::string Files::dataDirectory() {
    std::string dir;
    {
        std::lock_guard lock(dirMutex());
        dir = dataDirOverride().empty() ? defaultDataDirectory() : dataDirOverride();
    }
    createDirectories(dir);
    return dir;
}

void Files::setDataDirectory(std::string path) {
    std::lock_guard lock(dirMutex());
    dataDirOverride() = std::move(path);
}

void Files::setApplicationName(std::string name) {
    std::lock_guard lock(dirMutex());
    applicationName() = std::move(name);
}

std::string Files::documentsDirectory() {
    std::string dir = join(dataDirectory(), "Documents");
    createDirectories(dir);
    return dir;
}

namespace {

constexpr const char* kTempMark = ".tmp-";
// Temporary names tried for one write before it gives up.
constexpr int kTempNameTries = 10000;

// What is at a path instead of a regular file, as a reason: "not a regular file (a FIFO)".
std::string notRegular(mode_t mode) {
    const char* what = S_ISDIR(mode)                     ? "a folder"
                       : S_ISFIFO(mode)                  ? "a FIFO"
                       : S_ISCHR(mode) || S_ISBLK(mode)  ? "a device"
                       : S_ISSOCK(mode)                  ? "a socket"
                                                         : "something else";
    return std::string("not a regular file (") + what + ")";
}

// The whole content of a regular file of at most `maxBytes`.
template <class Buffer>
std::optional<Buffer> readRegular(const std::string& path, std::string* error, size_t maxBytes) {
    std::string why;
    auto fail = [&](std::string reason) -> std::optional<Buffer> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // Opening through openRegular refuses folders, FIFOs and devices before any read, so reading
    // never blocks on a FIFO.
    int fd = Files::openRegular(path, O_RDONLY, &why);
    if (fd < 0) return fail(why);
    auto tooLarge = [&](uint64_t size) {
        return "too large (" + std::to_string(size) + " bytes; at most " + std::to_string(maxBytes) + " are read)";
    };
    struct stat st {};
    // The size is checked before reading: with maxBytes 1000, a 4000-byte file fails at once,
    // without a read.
    if (::fstat(fd, &st) != 0) why = std::strerror(errno);
    else if (uint64_t(st.st_size) > maxBytes) why = tooLarge(uint64_t(st.st_size));
    if (!why.empty()) {
        ::close(fd);
        return fail(why);
    }
    Buffer buffer;
    buffer.reserve(size_t(st.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // buffer.size() never exceeds maxBytes in this loop, so the subtraction cannot wrap. With
        // maxBytes 100, 90 bytes read and 20 more, 20 > 10 fails as 110 bytes.
        if (n < 0) why = std::strerror(errno);
        else if (size_t(n) > maxBytes - buffer.size()) why = tooLarge(buffer.size() + size_t(n));  // it grew
        if (n <= 0 || !why.empty()) break;
        buffer.insert(buffer.end(), chunk, chunk + n);
    }
    ::close(fd);
    if (!why.empty()) return fail(why);
    return buffer;
}

// Where a write to `path` lands: symbolic links followed (without `ownKind`, a dangling one to
// the file it would name). Empty, with the reason, when something other than a regular file is
// there, or a link that `ownKind` does not take.
std::optional<fs::path> writeTarget(const fs::path& path, std::string& why, const Files::Kind& ownKind) {
    fs::path target = path;
    bool linked = false;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                why = std::strerror(errno);
                return std::nullopt;
            }
            // A missing plain path is written as a new file. A dangling link is followed to the
            // missing file only when no ownKind is given.
            if (!linked || !ownKind) return target;
            why = "a link to a missing file";
            return std::nullopt;
        }
        if (S_ISREG(st.st_mode)) {
            // ownKind judges only files reached through a link; a regular file at the path itself
            // is always taken.
            if (!linked || !ownKind || ownKind(target.string())) return target;
            why = "a link to a file of another kind";
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            why = notRegular(st.st_mode);
            return std::nullopt;
        }
        if (hops == 40) {
            why = std::strerror(ELOOP);
            return std::nullopt;
        }
        std::error_code ec;
        fs::path link = fs::read_symlink(target, ec);
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
        linked = true;
        // A relative link is read from the link's own folder: /d/save pointing at ../x gives
        // /d/../x.
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
}

} // namespace

int Files::openRegular(const std::string& path, int flags, std::string* error, bool* shared) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return -1;
    };
    struct stat st {};
    bool linked = false;
    // A missing name passes only when O_CREAT asks to create it; the open below then makes the
    // file.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT || !(flags & O_CREAT)) return fail(std::strerror(errno));
    } else if (S_ISLNK(st.st_mode)) {
        linked = true;
        if (::stat(path.c_str(), &st) != 0)  // a loop, a link to nothing
            return fail(errno == ENOENT ? "a link to a missing file" : std::strerror(errno));
        if (!S_ISREG(st.st_mode)) return fail(notRegular(st.st_mode));
    } else if (!S_ISREG(st.st_mode)) {
        return fail(notRegular(st.st_mode));
    }
    // Checked again once open: something else may have taken the name meanwhile.
    int openFlags = flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Through a link, O_CREAT is dropped, so a target removed in the meantime fails instead of
    // being made. Otherwise O_NOFOLLOW makes the open fail on a link swapped in after the lstat.
    openFlags = linked ? openFlags & ~O_CREAT : openFlags | O_NOFOLLOW;
    int fd;
    do fd = ::open(path.c_str(), openFlags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail(std::strerror(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::string why = S_ISREG(st.st_mode) ? std::strerror(errno) : notRegular(st.st_mode);
        ::close(fd);
        return fail(why);
    }
    // Shared means another name reaches the same data: it was reached through a link, or it has
    // more than one hard link.
    if (shared) *shared = linked || st.st_nlink > 1;
    return fd;
}

std::optional<std::vector<uint8_t>> Files::readBytes(const std::string& path, std::string* error, size_t maxBytes) {
    return readRegular<std::vector<uint8_t>>(path, error, maxBytes);
}

std::optional<std::string> Files::readText(const std::string& path, std::string* error, size_t maxBytes) {
    return readRegular<std::string>(path, error, maxBytes);
}

namespace {

// Writes the bytes to a new temporary file beside `target` (flushed and fsynced), making the
// folder when needed; its path, or none with the reason.
std::optional<fs::path> writeTemporary(const fs::path& target, const void* data, size_t size, std::string& why) {
    static std::atomic<unsigned> counter{0};
    const fs::path dir = target.parent_path();
    if (!dir.empty() && !Files::createDirectories(dir.string(), &why)) {
        why = "cannot make the folder " + dir.string() + " (" + why + ")";
        return std::nullopt;
    }
    // A name something else took (a folder, a FIFO, another's file) is passed over for the next.
    fs::path temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < kTempNameTries; ++tries) {
        temp = target;
        // For target save.json in process 1234, the names tried are save.json.tmp-1234-0, then -1
        // and so on. One process-wide counter keeps threads and calls from repeating a name.
        temp += kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        do fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        while (fd < 0 && errno == EINTR);
        // With O_EXCL, EEXIST means the name is taken, so the loop tries the next one; any other
        // error ends the write.
        if (fd < 0 && errno != EEXIST) {
            why = std::strerror(errno);
            return std::nullopt;
        }
    }
    if (fd < 0) {
        why = "no free name for a temporary file beside it (" + std::to_string(kTempNameTries) + " taken)";
        return std::nullopt;
    }
    // The fsync before the rename puts the bytes on disk before the target's name can point at
    // them.
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    // A failing close counts only when writing and syncing succeeded, so the first reason is the
    // one kept.
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return temp;
}

// Gives the temporary file the target's name only when nothing has it: 0, or the errno
// (EEXIST when something is there). The temporary file is gone either way.
int placeExclusively(const fs::path& temp, const fs::path& target) {
    // RENAME_NOREPLACE fails with EEXIST instead of replacing, and a rename acts on the name, so
    // any entry already there counts as taken, a link included.
    int failure = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (failure == EINVAL || failure == ENOSYS) {
        // A file system without that kind of rename: a second name, which fails the same way.
        failure = ::link(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
    }
    ::unlink(temp.c_str());  // after a rename it is gone already
    return failure;
}

} // namespace

bool Files::writeBytesAtomically(const std::string& path, const void* data, size_t size, std::string* error,
                                 const Kind& ownKind) {
    std::string why;
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    // The target is the link-resolved path, so a save reached through a link replaces the file the
    // link names and leaves the link itself in place.
    auto resolved = writeTarget(fs::path(path), why, ownKind);
    if (!resolved) return fail(why);
    const fs::path target = *resolved;
    auto temp = writeTemporary(target, data, size, why);
    if (!temp) return fail(why);
    // rename replaces the target in one step, so a reader sees either the old content or the new,
    // never part of one.
    if (::rename(temp->c_str(), target.c_str()) != 0) {
        why = std::strerror(errno);
        ::unlink(temp->c_str());
        return fail(why);
    }
    syncDirectory(target.parent_path());
    return true;
}

Files::Creation Files::createBytesExclusively(const std::string& path, const void* data, size_t size,
                                              std::string* error) {
    // The path is used as given, with links not followed, so a link already at the name makes the
    // result Taken.
    const fs::path target(path);
    std::string why;
    auto temp = writeTemporary(target, data, size, why);
    if (!temp) {
        if (error) *error = why;
        return Creation::Failed;
    }
    if (const int failure = placeExclusively(*temp, target)) {
        if (error) *error = std::strerror(failure);
        return failure == EEXIST ? Creation::Taken : Creation::Failed;
    }
    syncDirectory(target.parent_path());
    return Creation::Created;
}

int Files::removeStaleTemporaries(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + kTempMark;
    std::error_code ec;
    fs::directory_iterator it(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    if (ec) return 0;
    int removed = 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // Only entries whose names begin with this target's prefix and that are regular files are
        // looked at; folders of that name are passed over.
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        // <file>.tmp-<pid>-<counter>
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        // With save.json.tmp-1234-7, rest is 1234-7, and the dash at index 4 gives process 1234. A
        // rest that starts with a dash, has none, or holds other characters is passed over.
        if (dash == 0 || dash == std::string::npos ||
            rest.find_first_not_of("0123456789-") != std::string::npos)
            continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        // A process counts as alive if it is this one, if kill with signal 0 reaches it, or if
        // kill fails for any reason but ESRCH, such as EPERM for another user's process. Only
        // files of processes that do not exist are removed.
        const bool alive = pid > 0 && (pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
        if (!alive && fs::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

std::string Files::unusedPath(const std::string& base) {
    // With base x, when x and x-2 are both taken, the result is x-3.
    std::string path = base;
    // A name that cannot even be looked at (too long, say) is given as it is: its use fails.
    for (int n = 2; nameTaken(path); ++n) path = base + "-" + std::to_string(n);
    return path;
}

bool Files::nameTaken(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still takes the name; a lookup that
    // fails with an error counts as free.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

bool Files::moveAsideUnreadable(const std::string& path, const std::string& what, const std::string& then,
                                const std::string& reason) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string aside = unusedPath(path + ".corrupt-" + stamp);
    // RENAME_NOREPLACE keeps a name that something took after unusedPath looked from being
    // overwritten. Where the kernel or file system lacks it, a plain rename is used.
    int failure = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (failure == EINVAL || failure == ENOSYS) failure = ::rename(path.c_str(), aside.c_str()) == 0 ? 0 : errno;
    const std::string unreadable = what + " " + path + " is unreadable" + (reason.empty() ? "" : ": " + reason);
    if (failure) {
        consoleLog(unreadable + " and could not be moved aside (" + std::strerror(failure) + "); " + then +
                   ", and the next save replaces it");
        return false;
    }
    consoleLog(unreadable + "; moved it to " + aside + " and " + then);
    return true;
}

bool Files::readOwnFile(const std::string& path, size_t maxBytes, const std::function<bool(const std::string&)>& take,
                        const std::string& what, const std::string& then) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return false;
    std::string why;
    auto text = readText(path, &why, maxBytes);
    // When reading fails and the path does not lead to a regular file, a folder for example, it is
    // reported and left where it is rather than moved.
    if (!text && fs::status(path, ec).type() != fs::file_type::regular) {
        consoleLog(what + " " + path + " cannot be read: " + why + "; " + then);
        return false;
    }
    // take returns false for content it cannot use. Such a file is moved aside, like a regular
    // file that could not be read, one too large for example.
    if (text && take(*text)) return true;
    moveAsideUnreadable(path, what, then, text ? "" : why);
    return false;
}

bool Files::writeBytesAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeBytesAtomically(path, bytes.data(), bytes.size());
}

bool Files::writeTextAtomically(const std::string& path, const std::string& text, std::string* error,
                                const Kind& ownKind) {
    return writeBytesAtomically(path, text.data(), text.size(), error, ownKind);
}

bool Files::exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::createDirectories(const std::string& path, std::string* error) {
    std::error_code made, looked;
    fs::create_directories(path, made);
    // Success is judged by what is there afterwards, so a folder that already existed, or that
    // another process made in the meantime, counts.
    if (fs::is_directory(path, looked)) return true;
    if (error) *error = made ? made.message() : looked ? looked.message() : std::strerror(ENOTDIR);
    return false;
}

bool Files::removeFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

// join("a", "b") and join("a/", "b") both give a/b; an empty base gives the name alone.
std::string Files::join(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + "/" + name;
}

} // namespace fnd
