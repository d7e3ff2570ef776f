#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Core/Geometry.h"

namespace drive {

class Host;

// A bad argument or a step that failed: the driver prints
// {"event":"error","line":N,"text":...}, goes on with the next line and exits non-zero.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One script line: the command name and its whitespace-separated arguments.
struct Command {
    std::string name;
    std::vector<std::string> args;
    std::string rest;  // the text after the name, trimmed (for arguments with spaces)
    int line = 0;

    // Argument readers; each throws CommandError naming the command and the argument.
    void expectCount(size_t count) const;
    const std::string& text(size_t index) const;
    double number(size_t index) const;  // finite
    sk::Point point(size_t first) const;  // two numbers from `first` on
};

using Handler = std::function<void(Host& host, const Command& command)>;

// The commands the driver knows, by name. Add commands from any file of the driver:
//   static drive::Registration tap("tap", "X Y", [](drive::Host& host, const drive::Command& c) {...});
// A later registration of a name replaces the earlier one.
class CommandTable {
public:
    struct Entry {
        Handler handler;
        std::string usage;  // the arguments, for messages ("X Y")
    };
    static void add(const std::string& name, std::string usage, Handler handler);
    static const Entry* find(const std::string& name);
    static std::vector<std::string> names();
};

// Registers a command during static initialisation.
struct Registration {
    Registration(const std::string& name, std::string usage, Handler handler) {
        CommandTable::add(name, std::move(usage), std::move(handler));
    }
};

// Splits a script line; nullopt-like empty name for blank lines and # comments.
Command parseLine(const std::string& line, int lineNumber);

} // namespace drive
