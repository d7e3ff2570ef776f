#include "Platform/Services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"

namespace svc {

namespace {

struct State {
    std::mutex mutex;
    bool writesFile = false;
    bool failureReported = false;
};

State& analyticsState() {
    static State s;
    return s;
}

// UTC, ISO 8601 with milliseconds.
std::string isoTimestamp() {
    auto now = fnd::Clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = std::time_t(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03dZ", text, int(ms % 1000));
    return full;
}

// Whether the open file begins with an event line: what a file reached through a link (or
// with other names) must hold to be appended to.
bool isAnalyticsLog(int fd) {
    char head[16384];
    ssize_t n;
    do n = ::pread(fd, head, sizeof head, 0);
    while (n < 0 && errno == EINTR);
    const char* end = n > 0 ? static_cast<const char*>(std::memchr(head, '\n', size_t(n))) : nullptr;
    if (!end) return false;
    auto first = fnd::Json::parse(std::string_view(head, size_t(end - head)));
    return first && first->isDictionary() && (*first)["name"].isString() && (*first)["time"].isString();
}

// Appends the line in one write; a short write is cut back off, so the file only ever grows by
// whole lines. An earlier line left unfinished (by a crash) is ended first. Only a regular file
// is opened (without waiting on anything else), and one that may be another's only when it is
// an analytics log. Empty on success, else what went wrong.
std::string appendLine(const std::string& path, std::string line) {
    std::string error;
    bool shared = false;
    int fd = fnd::Files::openRegular(path, O_RDWR | O_APPEND | O_CREAT, &error, &shared);
    if (fd < 0) return error;
    struct stat info {};
    if (shared && !isAnalyticsLog(fd)) {
        error = "a link to a file that is not an analytics log";
    } else if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
    } else {
        char last = '\n';
        if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
            line.insert(line.begin(), '\n');
        ssize_t written = ::write(fd, line.data(), line.size());
        if (written != ssize_t(line.size())) {
            error = written < 0 ? std::strerror(errno) : "short write";
            if (written > 0 && ::ftruncate(fd, info.st_size) != 0) error += " (and could not be undone)";
        }
    }
    ::close(fd);
    return error;
}

} // namespace

void Analytics::logEvent(const std::string& name, const fnd::Dictionary& params) {
    fnd::EventLog::emit("analytics", {{"name", name}, {"params", params}});
    State& s = analyticsState();
    std::lock_guard lock(s.mutex);
    if (!s.writesFile) return;
    fnd::Dictionary record{{"name", name}, {"params", params}, {"time", isoTimestamp()}};
    std::string path = filePath();
    std::string error;
    if (!fnd::Files::createDirectories(fnd::Files::dataDirectory(), &error))
        error = "the data folder cannot be made (" + error + ")";
    else
        error = appendLine(path, fnd::Json::write(fnd::Value(record), false) + "\n");
    if (error.empty()) {
        s.failureReported = false;
    } else if (!s.failureReported) {
        s.failureReported = true;
        fnd::consoleLog("Analytics could not be written to " + path + ": " + error);
    }
}

void Analytics::setWritesFile(bool on) {
    std::lock_guard lock(analyticsState().mutex);
    analyticsState().writesFile = on;
    analyticsState().failureReported = false;
}

bool Analytics::writesFile() {
    std::lock_guard lock(analyticsState().mutex);
    return analyticsState().writesFile;
}

std::string Analytics::filePath() { return fnd::Files::join(fnd::Files::dataDirectory(), "analytics.jsonl"); }

} // namespace svc
