/*
 * Tests for a ring-shaped progress bar that builds its arc path from a radius, a start angle and a
 * direction. After each progress change the tests read the path's length, end point or midpoint,
 * checking that progress is clamped to one turn, which way the arc runs on screen and that a dash
 * pattern splits it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Extension/CircularProgressBar.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Gives a default point when the path has no points, so the tests can read an end point even from
// an empty arc.
sk::Point lastPoint(const CircularProgressBar& ring) {
    auto points = ring.path->points();
    return points.empty() ? sk::Point() : points.back();
}

TEST(CircularProgressBar, ProgressIsClampedToOneTurn) {
    auto ring = CircularProgressBar::create(148, kPi / 2, true);
    ASSERT_TRUE(ring->path);
    EXPECT_DOUBLE_EQ(ring->path->length(), 0);  // made at progress 0

    ring->setProgress(-0.3);
    EXPECT_DOUBLE_EQ(ring->path->length(), 0);

    // Progress 1.7 clamps to one full turn: length 2π·148 ≈ 929.9 (within 0.1%), ending back at
    // the start angle π/2, the top point (0, 148).
    ring->setProgress(1.7);
    EXPECT_NEAR(ring->path->length(), 2 * kPi * 148, 2 * kPi * 148 * 0.001);
    EXPECT_NEAR(lastPoint(*ring).x, 0, 1e-9);
    EXPECT_NEAR(lastPoint(*ring).y, 148, 1e-9);
}

TEST(CircularProgressBar, DirectionOnScreen) {
    struct Case { bool clockwise; sk::Point end, middle; };
    // About 70.71, the x and y of the point 45° round a circle of radius 100.
    const double m = 100 * std::sqrt(0.5);
    const Case cases[] = {
        {true, {100, 0}, {m, m}},     // from the top towards the right
        {false, {-100, 0}, {-m, m}},  // from the top towards the left
    };
    for (const auto& c : cases) {
        auto ring = CircularProgressBar::create(100, kPi / 2, c.clockwise);
        // A quarter turn from the top is an arc of 50π ≈ 157.1 that ends at (±100, 0), with its
        // midpoint 45° along.
        ring->setProgress(0.25);
        EXPECT_NEAR(lastPoint(*ring).x, c.end.x, 1e-9);
        EXPECT_NEAR(lastPoint(*ring).y, c.end.y, 1e-9);
        EXPECT_NEAR(ring->path->length(), kPi * 50, 0.1);
        sk::Point middle = ring->path->pointAtLength(ring->path->length() / 2);
        EXPECT_NEAR(middle.x, c.middle.x, 0.5);
        EXPECT_NEAR(middle.y, c.middle.y, 0.5);
    }
}

TEST(CircularProgressBar, DashedArc) {
    auto ring = CircularProgressBar::create(100, 0, false);
    // The half circle of length 100π ≈ 314 breaks into more than ten dashes. With equal on and off
    // lengths, the drawn length comes to about half of it, 50π ≈ 157, and the tolerance of 12
    // allows for a partial dash at the end.
    ring->setProgress(0.5, CircularProgressBar::Dash{0, {10, 10}});
    EXPECT_GT(ring->path->subpaths().size(), 10u);
    EXPECT_NEAR(ring->path->length(), kPi * 100 / 2, 12);
}

} // namespace
