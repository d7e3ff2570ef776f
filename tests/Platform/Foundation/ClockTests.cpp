/*
 * Checks Clock against a fixed time: setNowForTesting sets seconds since 1970, advanceForTesting
 * moves it, and the fixture's TearDown releases it so no test leaks a fixed time.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Clock.h"

using fnd::Clock;

namespace {
class FixedClock : public ::testing::Test {
protected:
    void TearDown() override { Clock::setNowForTesting(std::nullopt); }
};
} // namespace

TEST_F(FixedClock, ReferenceDateAndDays) {
    Clock::setNowForTesting(978307200.0);  // 2001-01-01 00:00 UTC
    EXPECT_DOUBLE_EQ(Clock::secondsSinceReferenceDate(), 0);
    // 978307200 / 86400 is exactly 11323, and the day number counts whole days passed.
    EXPECT_EQ(Clock::daysSince1970(), 11323);

    Clock::advanceForTesting(86399.5);  // one breath before midnight
    EXPECT_EQ(Clock::daysSince1970(), 11323);
    EXPECT_DOUBLE_EQ(Clock::secondsSinceReferenceDate(), 86399.5);
    Clock::advanceForTesting(0.5);
    EXPECT_EQ(Clock::daysSince1970(), 11324);

    Clock::setNowForTesting(-3600.0);  // before 2001 the reference seconds are negative
    // Reference seconds are seconds since 1970 minus 978307200.
    EXPECT_DOUBLE_EQ(Clock::secondsSinceReferenceDate(), -3600.0 - 978307200.0);
}

TEST_F(FixedClock, ReleasingTheFixedTimeReturnsToTheSystemClock) {
    Clock::setNowForTesting(1000.0);
    EXPECT_DOUBLE_EQ(Clock::secondsSince1970(), 1000.0);
    Clock::setNowForTesting(std::nullopt);
    EXPECT_GT(Clock::secondsSince1970(), 1.6e9);
}
