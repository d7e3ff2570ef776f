#include "Platform/Foundation/EventLog.h"

#include <cstdio>
#include <mutex>

namespace fnd {

namespace {
std::mutex& sinkMutex() { static std::mutex m; return m; }
EventLog::Sink& currentSink() { static EventLog::Sink sink; return sink; }
} // namespace

EventLog::Sink EventLog::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    auto previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void EventLog::emit(const std::string& kind, Dictionary fields) {
    Sink sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(kind, fields);
        return;
    }
    if (kind == "console" || kind == "error") {
        std::fprintf(stderr, "%s\n", Value(fields)["text"].stringOr("").c_str());
    }
}

void consoleLog(const std::string& text) { EventLog::emit("console", {{"text", text}}); }

} // namespace fnd
