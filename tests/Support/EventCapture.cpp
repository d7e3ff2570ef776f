/*
 * Installs a sink in fnd::EventLog that appends each event under a mutex, keeping the sink it
 * replaced to restore in the destructor; readers take the same mutex and copy or filter the list.
 */
#include "EventCapture.h"

namespace zmtest {

std::string EventCapture::Event::field(const std::string& key) const {
    auto it = fields.find(key);
    // An absent key reads as "", as does a value stringOr does not give as text.
    return it == fields.end() ? std::string() : it->second.stringOr("");
}

EventCapture::EventCapture() {
    previous_ = fnd::EventLog::setSink(
        [this](const std::string& kind, const fnd::Dictionary& fields) {
            std::lock_guard lock(mutex_);
            events_.push_back({kind, fields});
        });
}

EventCapture::~EventCapture() { fnd::EventLog::setSink(previous_); }

std::vector<EventCapture::Event> EventCapture::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void EventCapture::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

std::vector<std::string> EventCapture::fields(const std::string& kind, const std::string& key) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e.field(key));
    return out;
}

} // namespace zmtest
