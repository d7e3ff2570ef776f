#include "Platform/Foundation/Files.h"

#include <atomic>
#include <cerrno>
#include <errno.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fnd {

namespace {

std::mutex& dirMutex() { static std::mutex m; return m; }
std::string& dataDirOverride() { static std::string s; return s; }
std::string& applicationName() { static std::string s; return s; }

std::string defaultDataDirectory() {
    const std::string name = applicationName().empty() ? program_invocation_short_name : applicationName();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return (fs::path(xdg) / name).string();
    const char* home = std::getenv("HOME");
    fs::path base = (home && *home) ? fs::path(home) / ".local" / "share" : fs::temp_directory_path();
    return (base / name).string();
}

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

void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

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

std::optional<std::vector<uint8_t>> Files::readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> Files::readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

bool Files::writeBytesAtomically(const std::string& path, const void* data, size_t size) {
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    fs::path dir = target.parent_path();
    if (!dir.empty() && !createDirectories(dir.string())) return false;
    fs::path temp = target;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

bool Files::writeBytesAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeBytesAtomically(path, bytes.data(), bytes.size());
}

bool Files::writeTextAtomically(const std::string& path, const std::string& text) {
    return writeBytesAtomically(path, text.data(), text.size());
}

bool Files::exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool Files::removeFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

std::string Files::join(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + "/" + name;
}

} // namespace fnd
