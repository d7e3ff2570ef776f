/*
 * Keeps one process-wide table of named script commands and turns script lines into Command values
 * that handlers read. Registration objects fill the table through add during static
 * initialisation, and find looks a handler up by the name that parseLine split off. A handler
 * reads its arguments through expectCount, text, number and point. Each of these throws
 * CommandError with a message naming the command, and expectCount adds the command's usage string
 * from the table.
 */
#include "CommandTable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace drive {

namespace {
// The map lives in a function-local static, so it exists before the first Registration in any file
// calls add, whatever order the files are initialised in.
std::map<std::string, CommandTable::Entry>& table() {
    static std::map<std::string, CommandTable::Entry> entries;
    return entries;
}
} // namespace

void CommandTable::add(const std::string& name, std::string usage, Handler handler) {
    // Assignment through operator[] replaces an entry already stored under the same name.
    table()[name] = Entry{std::move(handler), std::move(usage)};
}

const CommandTable::Entry* CommandTable::find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> CommandTable::names() {
    std::vector<std::string> out;
    // std::map keeps its keys sorted, so the names come out in alphabetical order.
    for (const auto& [name, entry] : table()) out.push_back(name);
    return out;
}

void Command::expectCount(size_t count) const {
    if (args.size() == count) return;
    std::string usage;
    if (auto entry = CommandTable::find(name)) usage = entry->usage;
    // With 'tap' (usage "X Y") given one word, the message reads: 'tap' takes 2 arguments (tap X
    // Y), got 1.
    throw CommandError("'" + name + "' takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
                       (usage.empty() ? "" : " (" + name + " " + usage + ")") + ", got " +
                       std::to_string(args.size()));
}

const std::string& Command::text(size_t index) const {
    if (index >= args.size()) throw CommandError("'" + name + "' is missing argument " + std::to_string(index + 1));
    return args[index];
}

double Command::number(size_t index) const {
    const std::string& t = text(index);
    char* end = nullptr;
    // strtod reports overflow only through errno, so errno is cleared first to keep a stale ERANGE
    // from failing a good number.
    errno = 0;
    double value = std::strtod(t.c_str(), &end);
    // Rejects "", trailing text such as "12px" (end stops at 'p'), overflow such as "1e999", and
    // "nan" or "inf", which strtod accepts but which are not finite.
    if (t.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        throw CommandError("'" + name + "' argument " + std::to_string(index + 1) + " is not a number: '" + t + "'");
    return value;
}

// The braced list evaluates its elements left to right, so a bad X is reported before a bad Y.
sk::Point Command::point(size_t first) const { return {number(first), number(first + 1)}; }

Command parseLine(const std::string& line, int lineNumber) {
    Command command;
    command.line = lineNumber;
    std::string trimmed = line;
    // A blank line or a line whose first visible character is # returns a Command with an empty
    // name.
    if (auto hash = trimmed.find_first_not_of(" \t\r"); hash == std::string::npos || trimmed[hash] == '#')
        return command;
    std::istringstream in(trimmed);
    in >> command.name;
    for (std::string word; in >> word;) command.args.push_back(word);
    // The name is the first word, and only blanks come before it, so its first occurrence is where
    // it starts.
    auto start = trimmed.find(command.name) + command.name.size();
    auto from = trimmed.find_first_not_of(" \t", start);
    auto to = trimmed.find_last_not_of(" \t\r");
    if (from != std::string::npos && to != std::string::npos && to >= from) command.rest = trimmed.substr(from, to - from + 1);
    return command;
}

} // namespace drive
