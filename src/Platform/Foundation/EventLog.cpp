#include "Platform/Foundation/EventLog.h"

#include <cstdio>
#include <mutex>

namespace fnd {

namespace {
// Held while the sink runs: a sink sees one event at a time, from whichever thread, and once
// setSink returns the sink it replaced is never called again. Recursive, so that a sink may
// report events or replace itself.
std::recursive_mutex& sinkMutex() { static std::recursive_mutex m; return m; }
EventLog::Sink& currentSink() { static EventLog::Sink sink; return sink; }
} // namespace

EventLog::Sink EventLog::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    auto previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void EventLog::emit(const std::string& kind, Dictionary fields) {
    std::lock_guard lock(sinkMutex());
    if (const Sink sink = currentSink()) {  // a copy: the sink may replace itself
        sink(kind, fields);
        return;
    }
    if (kind == "console" || kind == "error") {
        std::fprintf(stderr, "%s\n", Value(fields)["text"].stringOr("").c_str());
    }
}

void consoleLog(const std::string& text) { EventLog::emit("console", {{"text", text}}); }

} // namespace fnd
