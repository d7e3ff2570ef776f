#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Foundation/EventLog.h"

namespace zmtest {

// Records every event reported through fnd::EventLog while it lives, from any thread; the
// previous sink is restored when it goes. Readers get a copy of what was recorded so far.
class EventCapture {
public:
    struct Event {
        std::string kind;
        fnd::Dictionary fields;
        std::string text() const { return field("text"); }  // the "text" field, or ""
        std::string field(const std::string& key) const;     // a text field, or ""
    };

    EventCapture();
    ~EventCapture();
    EventCapture(const EventCapture&) = delete;
    EventCapture& operator=(const EventCapture&) = delete;

    std::vector<Event> events() const;
    // The "text" of every event of a kind, in order.
    std::vector<std::string> texts(const std::string& kind) const { return fields(kind, "text"); }
    // The "name" of every event of a kind (the sounds played, the analytics events), in order.
    std::vector<std::string> names(const std::string& kind) const { return fields(kind, "name"); }
    // A text field of every event of a kind, in order ("" where it has none).
    std::vector<std::string> fields(const std::string& kind, const std::string& key) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    fnd::EventLog::Sink previous_;
};

} // namespace zmtest
