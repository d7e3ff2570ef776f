#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

namespace fnd {

// Wall-clock time for dates (gifts, prompts, daily counters), injectable for tests.
// Frame timing never reads it: the frame loop has its own fixed-step time.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Seconds from 1970-01-01 00:00 UTC to 2001-01-01 00:00 UTC, the reference date.
    static constexpr double kReferenceDateSince1970 = 978307200.0;

    static TimePoint now();
    static double secondsSince1970();
    static double secondsSinceReferenceDate();
    // Whole days since 1970-01-01 UTC: seconds / 86400, truncated.
    static int64_t daysSince1970();

    static double toSecondsSince1970(TimePoint t);
    static TimePoint fromSecondsSince1970(double seconds);

    // Fixes the time (nullopt returns to the system clock); thread-safe.
    static void setNowForTesting(std::optional<TimePoint> t);
    static void setNowForTesting(double secondsSince1970);
    // Moves a fixed time on (starting from the system time when none is fixed).
    static void advanceForTesting(double seconds);
};

} // namespace fnd
