#pragma once
#include <functional>
#include <string>

#include "Platform/Foundation/Value.h"

namespace fnd {

// Everything the program reports to the outside: console lines, sounds played, analytics
// events, errors. By default console lines go to standard error and other events are dropped;
// the headless driver and tests install a sink that sees them all.
class EventLog {
public:
    using Sink = std::function<void(const std::string& kind, const Dictionary& fields)>;

    // Replaces the sink (nullptr restores the default) and returns the previous one. Waits for
    // a call of the previous sink under way on another thread; it is not called after.
    static Sink setSink(Sink sink);
    // From any thread. The sink is called on the reporting thread, one event at a time.
    static void emit(const std::string& kind, Dictionary fields = {});
};

// One console line ("print" in the game's own words): kind "console", field "text".
void consoleLog(const std::string& text);

} // namespace fnd
