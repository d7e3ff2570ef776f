#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zmtest {

// A program run as a child process, for tests of what a whole process does (signals, its end,
// a second copy): its standard output and error gathered as they come, signals sent to it by
// id, its end awaited with a time-out. Started without a shell; standard input is /dev/null.
class ChildProcess {
public:
    // `environment` changes the test's own for the child: ("NAME", "value") sets, ("NAME",
    // nullopt) removes.
    using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

    ChildProcess(const std::vector<std::string>& arguments, const Environment& environment = {});
    // Kills the child (SIGKILL) when it still runs, and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void signal(int number) const;

    // Gathers output until it holds `text`; false when the child ends or the time runs out first.
    bool waitForOutput(const std::string& text, double seconds);
    // Gathers output until `holds` says it holds what is awaited; the same results.
    bool waitForOutput(const std::function<bool(const std::string&)>& holds, double seconds);
    // Gathers output until the child ends; false when the time runs out first.
    bool waitForExit(double seconds);
    bool running();
    // Once ended: its exit status, or nullopt when a signal ended it (then signalNumber()).
    std::optional<int> exitStatus() const { return exitStatus_; }
    int signalNumber() const { return signal_; }
    const std::string& output() const { return output_; }
    // Stops reading the child's output and closes its end of the pipe, as a program that the
    // output was piped into does when it ends: the child's next write finds nobody to read it.
    void closeOutput();

private:
    void gather(int waitMs);
    bool reap();

    pid_t pid_ = -1;
    int out_ = -1;
    bool ended_ = false;
    std::optional<int> exitStatus_;
    int signal_ = 0;
    std::string output_;
};

} // namespace zmtest
