// zmknife-drive: runs the program headless from a script of commands, one a line, and prints
// every event it reports (console lines, sounds, analytics, errors) as JSON lines.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "CommandTable.h"
#include "Host.h"
#include "Platform/Core/Platform.h"
#include "Output.h"
#include "Platform/Foundation/DataFolderLock.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"

namespace {

// Shared by usage(), which prints it to standard error after a bad option, and by help(), which
// prints it to standard output.
constexpr const char* kUsage =
    "usage: zmknife-drive [--data-dir DIR] [--seed N] [--device phone|tall|tablet] [--script FILE]\n";

void usage() { std::fprintf(stderr, "%s", kUsage); }

// --help: the options, then every command with its arguments.
void help() {
    std::printf("%s", kUsage);
    std::printf("Runs the game headless from a script of commands (standard input without --script), one a\n"
                "line, and prints every event as a JSON line.\n\n"
                "  --data-dir DIR   the player's data folder (default: a fresh temporary one)\n"
                "  --seed N         the random seed, a whole number below 2^32\n"
                "  --device NAME    the screen: phone (default), tall or tablet\n"
                "  --script FILE    read the commands from FILE (a regular file)\n"
                "  --help           this text\n\n"
                "Commands:\n");
    // Lists the registered commands with the usage text each was registered with; every name
    // listed is looked up again, so find() is expected to succeed for each.
    for (const auto& name : drive::CommandTable::names())
        std::printf("  %s %s\n", name.c_str(), drive::CommandTable::find(name)->usage.c_str());
}

// Parses the options; false (after a message) on a bad one.
bool parseOptions(int argc, char** argv, drive::Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        // An option may be given as "--name=value" or as "--name value". For example, "--seed=7"
        // is split at '=' into arg "--seed" and value "7" before the name is matched, and an
        // unknown "--foo=1" still ends up refused as "--foo".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        } else if (arg == "--data-dir" || arg == "--seed" || arg == "--device" || arg == "--script") {
            // A value-taking option given as the last argument has nothing after it, so it is
            // refused here rather than read past argv.
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zmknife-drive: %s needs a value\n", arg.c_str());
                return false;
            }
            // The value is taken from the next argument, and i moves past it so the value is not
            // read as an option.
            value = argv[++i];
        }
        if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--script") {
            options.script = value;
        } else if (arg == "--device") {
            // Unknown device names are refused here, so only a preset name is ever stored in
            // options.device.
            if (!sk::DevicePreset::named(value)) {
                std::fprintf(stderr, "zmknife-drive: unknown device '%s'\n", value.c_str());
                return false;
            }
            options.device = value;
        } else if (arg == "--seed") {
            char* end = nullptr;
            unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
            // strtoull accepts a leading minus and negates the result, so '-' is refused
            // explicitly. Trailing text, an empty value and anything above 0xFFFFFFFF are refused
            // too: "4294967295" passes and "4294967296" fails.
            if (value.empty() || *end != '\0' || value[0] == '-' || seed > 0xFFFFFFFFull) {
                std::fprintf(stderr, "zmknife-drive: the seed must be a whole number below 2^32\n");
                return false;
            }
            options.seed = uint32_t(seed);
        } else {
            // Reached by any unknown "--" option and by any bare argument that is not an option.
            std::fprintf(stderr, "zmknife-drive: unknown option '%s'\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// Runs every line; true when no command failed.
bool run(drive::Host& host, std::istream& script) {
    bool ok = true;
    int lineNumber = 0;
    for (std::string line; std::getline(script, line);) {
        // The line number is counted before parsing, so lines are numbered from 1 and blank lines
        // still count toward the numbers reported in errors.
        auto command = drive::parseLine(line, ++lineNumber);
        if (command.name.empty()) continue;
        try {
            auto entry = drive::CommandTable::find(command.name);
            if (!entry) throw drive::CommandError("unknown command '" + command.name + "'");
            entry->handler(host, command);
        } catch (const std::exception& e) {
            // A failing command does not stop the script: it prints an "error" event with its line
            // number, the later lines still run, and the run as a whole reports failure.
            ok = false;
            drive::printEvent("error", {{"line", lineNumber}, {"text", e.what()}});
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // --help or -h anywhere on the line wins, even over options that would fail to parse.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            help();
            return 0;
        }
    drive::Options options;
    if (!parseOptions(argc, argv, options)) {
        usage();
        // Exit status 2 is for bad arguments or a bad script, and 1 is for a failed command or a
        // data folder in use.
        return 2;
    }
    std::ifstream file;
    if (!options.script.empty()) {
        // Only a file ends: a folder holds no commands, and a FIFO or a device may be read for ever.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options.script, ec)) {
            std::fprintf(stderr, "zmknife-drive: the script '%s' is not a regular file\n", options.script.c_str());
            return 2;
        }
        file.open(options.script);
        if (!file) {
            std::fprintf(stderr, "zmknife-drive: cannot read script '%s'\n", options.script.c_str());
            return 2;
        }
    }
    fnd::Files::failWritesInsteadOfEnding();
    // The sink is set before the host is built, so events from its construction print as JSON
    // lines too.
    fnd::EventLog::setSink(
        [](const std::string& kind, const fnd::Dictionary& fields) { drive::printEvent(kind, fields); });
    // A folder the game or another driver is using is theirs (a fresh temporary one is nobody's).
    std::optional<fnd::DataFolderLock> lock;
    if (!options.dataDir.empty()) {
        // The lock is held until main returns. An unavailable lock is only logged and the run goes
        // on.
        lock.emplace(options.dataDir);
        if (lock->outcome() == fnd::DataFolderLock::Outcome::InUse) {
            drive::printEvent("error", {{"text", lock->message()}});
            return 1;
        }
        if (lock->outcome() == fnd::DataFolderLock::Outcome::Unavailable) fnd::consoleLog(lock->message());
    }
    bool ok;
    {
        // The host is scoped so it is destroyed before the sink is cleared, so anything it reports
        // while ending is still printed.
        drive::Host host(options);
        ok = run(host, options.script.empty() ? std::cin : file);
    }
    fnd::EventLog::setSink(nullptr);
    return ok ? 0 : 1;
}
