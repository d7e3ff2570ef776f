#pragma once
// zmknife-drive as a child process: a script in, its JSON lines out. Header-only, for the
// tests of tools/drive (which define ZM_DRIVE_EXE).
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Foundation/Files.h"
#include "Support/TempDir.h"

namespace zmtest {

using nlohmann::json;

inline std::vector<json> eventsOf(const std::vector<json>& lines, const std::string& kind) {
    std::vector<json> found;
    for (const auto& line : lines)
        if (line.is_object() && line.value("event", "") == kind) found.push_back(line);
    return found;
}

struct DriverRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string raw;  // standard output
    std::vector<json> lines;

    bool ok() const { return status == 0; }
    std::vector<json> events(const std::string& kind) const { return eventsOf(lines, kind); }
};

// Starts the driver on `script` (written to <dir>/<name>.txt) with the data folder <dir>/<name>;
// the script goes in through --script, or on standard input.
class DriverProcess {
public:
    DriverProcess(const TempDir& dir, const std::string& name, const std::string& script,
                  const std::string& options = "", bool viaStdin = false) {
        const std::string scriptPath = dir.file(name + ".txt");
        EXPECT_TRUE(fnd::Files::writeTextAtomically(scriptPath, script));
        const std::string command = quoted(ZM_DRIVE_EXE) + " --data-dir " + quoted(dir.file(name)) + " " + options +
                                    (viaStdin ? " < " : " --script ") + quoted(scriptPath) + " 2>/dev/null";
        pipe_ = popen(command.c_str(), "r");
        EXPECT_TRUE(pipe_);
    }
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;
    ~DriverProcess() {
        if (pipe_) pclose(pipe_);
    }

    // Waits for the driver; every line of its output must be one JSON value.
    DriverRun finish() {
        DriverRun run;
        if (!pipe_) return run;
        char buffer[8192];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe_)) > 0;) run.raw.append(buffer, n);
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        for (size_t start = 0; start < run.raw.size();) {
            size_t end = run.raw.find('\n', start);
            if (end == std::string::npos) end = run.raw.size();
            const std::string line = run.raw.substr(start, end - start);
            run.lines.push_back(json::parse(line, nullptr, false));
            EXPECT_FALSE(run.lines.back().is_discarded()) << "not a JSON line: " << line;
            start = end + 1;
        }
        return run;
    }

private:
    static std::string quoted(const std::string& s) { return "'" + s + "'"; }
    FILE* pipe_ = nullptr;
};

inline DriverRun runDriver(const TempDir& dir, const std::string& script, const std::string& options = "",
                           bool viaStdin = false) {
    return DriverProcess(dir, "data", script, options, viaStdin).finish();
}

// A script in a fresh data folder that must run without an error; its lines.
inline std::vector<json> runScript(const std::string& script, const std::string& options = "--seed 1") {
    TempDir dir;
    auto run = DriverProcess(dir, "run", script, options).finish();
    EXPECT_EQ(run.status, 0) << run.raw.substr(0, 2000);
    EXPECT_TRUE(eventsOf(run.lines, "error").empty()) << run.raw.substr(0, 2000);
    return run.lines;
}

} // namespace zmtest
