/*
 * Keeps process-wide state under one mutex: the desktop flag, the program name and the list of
 * records. openURL appends a record under the lock. It then either reports on the main queue at
 * once or runs the opener on the global queue and writes the exit result into its record. Both
 * paths report through one closure, which emits the event and calls the completion.
 */
#include "Platform/Services/URLOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/URL.h"

extern char** environ;

namespace svc {

namespace {

struct OpenerState {
    std::mutex mutex;
    bool desktop = false;
    std::string program = "xdg-open";
    std::vector<URLOpener::Record> records;
};

OpenerState& openerState() {
    static OpenerState* s = new OpenerState;  // workers may still report while the process ends
    return *s;
}

// Starts the opener with the URL as its only argument and waits for it; true on exit status 0.
bool runDesktopOpener(const std::string& program, const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads /dev/null instead of the game's stdin.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string arg0 = program, arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        fnd::consoleLog("Could not start " + program + ": " + std::strerror(rc));
        return false;
    }
    int status = 0;
    // The wait is retried only when a signal interrupted it; any other error counts as not opened.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool URLOpener::canOpenURL(const std::string& url) {
    auto parsed = URL::parse(url);
    return parsed && parsed->isWeb();
}

void URLOpener::openURL(const std::string& url, Completion completion) {
    OpenerState& s = openerState();
    const bool openable = canOpenURL(url);
    size_t index = 0;
    bool desktop = false;
    std::string program;
    {
        std::lock_guard lock(s.mutex);
        // A URL that cannot be opened is never handed to the program, even with the desktop opener
        // on, and its record is false.
        desktop = s.desktop && openable;
        program = s.program;
        // The record's index lets the worker find the record later without holding the lock while
        // the opener runs.
        index = s.records.size();
        s.records.push_back({url, openable && !desktop});
    }
    auto finish = [url, completion = std::move(completion)](bool opened) {
        fnd::EventLog::emit("open-url", {{"url", url}, {"opened", opened}});
        if (completion) completion(opened);
    };
    if (!desktop) {
        // The report is posted rather than called, so the completion never runs before openURL
        // returns.
        fnd::DispatchQueue::main().async([finish, openable] { finish(openable); });
        return;
    }
    // This bool is shared between the worker, which stores the exit result, and the reporting
    // closure, which reads it.
    auto opened = std::make_shared<bool>(false);
    fnd::DispatchQueue::global().async(
        [opened, program, url, index] {
            *opened = runDesktopOpener(program, url);
            OpenerState& st = openerState();
            std::lock_guard lock(st.mutex);
            // The index and URL check skips the update when resetRecording emptied or refilled the
            // list while the opener ran.
            if (index < st.records.size() && st.records[index].url == url) st.records[index].opened = *opened;
        },
        [finish, opened] { finish(*opened); });
}

void URLOpener::setUsesDesktopOpener(bool on) {
    std::lock_guard lock(openerState().mutex);
    openerState().desktop = on;
}

bool URLOpener::usesDesktopOpener() {
    std::lock_guard lock(openerState().mutex);
    return openerState().desktop;
}

void URLOpener::setDesktopOpenerProgram(std::string program) {
    std::lock_guard lock(openerState().mutex);
    openerState().program = program.empty() ? "xdg-open" : std::move(program);
}

std::vector<URLOpener::Record> URLOpener::openedURLs() {
    std::lock_guard lock(openerState().mutex);
    return openerState().records;
}

void URLOpener::resetRecording() {
    std::lock_guard lock(openerState().mutex);
    openerState().records.clear();
}

} // namespace svc
