/*
 * Runs a program through posix_spawn with a merged environment, its standard output and error both
 * written to one non-blocking pipe. gather reads whatever is waiting after a poll, and reap
 * collects the exit state once; the wait methods loop over the two until their condition, the
 * child's end or the deadline. The destructor kills and reaps a child still running.
 */
#include "Support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>

extern char** environ;

namespace zmtest {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Environment& environment) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        // Entries without '=' are dropped; later, `environment` overrides or erases names.
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : environment) {
        if (value) env[name] = *value;
        else env.erase(name);
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    std::vector<char*> envp, argv;
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Copied so data() yields writable char* that live until the spawn.
    std::vector<std::string> args = arguments;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // With no arguments or no pipe, pid_ and out_ stay -1 and started() is false.
    if (args.empty() || pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    pid_t pid = -1;
    // argv[0] is used as a path; posix_spawn does not search PATH.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the write end, so read sees end of file once the child is gone.
    close(pipeFds[1]);
    out_ = pipeFds[0];
    // Non-blocking so gather's read loop stops when the pipe is empty.
    fcntl(out_, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
}

void ChildProcess::signal(int number) const {
    // Never signals a reaped child, whose id may belong to another process.
    if (pid_ > 0 && !ended_) kill(pid_, number);
}

void ChildProcess::closeOutput() {
    if (out_ >= 0) close(out_);
    out_ = -1;
}

void ChildProcess::gather(int waitMs) {
    if (out_ < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return;
    }
    pollfd p{out_, POLLIN, 0};
    // A timeout or a poll error reads nothing.
    if (poll(&p, 1, waitMs) <= 0) return;
    char buffer[4096];
    for (ssize_t n; (n = read(out_, buffer, sizeof buffer)) > 0;) output_.append(buffer, size_t(n));
}

bool ChildProcess::reap() {
    if (ended_) return true;
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    ended_ = true;
    if (WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
    // Takes output still in the pipe when the child ended.
    gather(0);
    return true;
}

bool ChildProcess::running() { return pid_ > 0 && !reap(); }

bool ChildProcess::waitForOutput(const std::string& text, double seconds) {
    return waitForOutput([&text](const std::string& output) { return output.find(text) != std::string::npos; }, seconds);
}

bool ChildProcess::waitForOutput(const std::function<bool(const std::string&)>& holds, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!holds(output_)) {
        // A last check, since the final reap may have brought the text.
        if (reap() || std::chrono::steady_clock::now() >= deadline) return holds(output_);
        gather(20);
    }
    return true;
}

bool ChildProcess::waitForExit(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!reap()) {
        if (pid_ <= 0 || std::chrono::steady_clock::now() >= deadline) return false;
        gather(10);
    }
    return true;
}

} // namespace zmtest
