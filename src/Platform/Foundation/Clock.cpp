/*
 * Serves the current wall-clock time from a process-wide optional fixed time when one is set, else
 * from the system clock, with one mutex guarding every read and write of it. Conversions go
 * through a double count of seconds since 1970, so fractions of a second survive down to the
 * system clock's tick.
 */
#include "Platform/Foundation/Clock.h"

#include <cmath>
#include <mutex>

namespace fnd {

namespace {

std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}

std::optional<Clock::TimePoint>& fixedNow() {
    static std::optional<Clock::TimePoint> t;
    return t;
}

} // namespace

Clock::TimePoint Clock::now() {
    std::lock_guard lock(clockMutex());
    return fixedNow() ? *fixedNow() : std::chrono::system_clock::now();
}

double Clock::toSecondsSince1970(TimePoint t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

Clock::TimePoint Clock::fromSecondsSince1970(double seconds) {
    return TimePoint(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds)));
}

double Clock::secondsSince1970() { return toSecondsSince1970(now()); }

double Clock::secondsSinceReferenceDate() { return secondsSince1970() - kReferenceDateSince1970; }

// Truncation goes toward zero: 129600 s gives 1.5 and day 1, while -43200 s gives -0.5 and day 0.
int64_t Clock::daysSince1970() { return int64_t(std::trunc(secondsSince1970() / 86400.0)); }

void Clock::setNowForTesting(std::optional<TimePoint> t) {
    std::lock_guard lock(clockMutex());
    fixedNow() = t;
}

void Clock::setNowForTesting(double seconds) { setNowForTesting(fromSecondsSince1970(seconds)); }

void Clock::advanceForTesting(double seconds) {
    std::lock_guard lock(clockMutex());
    TimePoint base = fixedNow() ? *fixedNow() : std::chrono::system_clock::now();
    fixedNow() = base + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::duration<double>(seconds));
}

} // namespace fnd
