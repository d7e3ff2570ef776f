#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Platform/SpriteKit/Path.h"

using namespace sk;

namespace {
constexpr double kPi = std::numbers::pi;

void expectNearPoint(Point a, Point b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Signed area (counter-clockwise positive) of the polyline closed back to its start.
double signedArea(const std::vector<Point>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& u = p[i];
        const Point& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}
} // namespace

TEST(Path, LinesStayExactAndBoundingBoxCoversThem) {
    Path p;
    p.moveTo({0, 0});
    p.lineTo({10, 0});
    p.lineTo({10, 5});
    p.close();
    p.lineTo({-3, 2});  // after close: a new subpath from the closed one's start
    ASSERT_EQ(p.subpaths().size(), 2u);
    EXPECT_EQ(p.subpaths()[0].points, (std::vector<Point>{{0, 0}, {10, 0}, {10, 5}}));
    EXPECT_TRUE(p.subpaths()[0].closed);
    EXPECT_EQ(p.subpaths()[1].points, (std::vector<Point>{{0, 0}, {-3, 2}}));
    EXPECT_EQ(p.boundingBox(), Rect(-3, 0, 13, 5));
    EXPECT_NEAR(p.length(), 10 + 5 + std::hypot(10, 5) + std::hypot(3, 2), 1e-9);
    EXPECT_TRUE(Path().boundingBox().isNull);
    EXPECT_EQ(Path::polygon({{0, 0}, {1, 0}, {0, 1}}).points().size(), 3u);
}

TEST(Path, ArcDirectionFollowsTheYDownFlag) {
    // true sweeps to increasing angles: a quarter from 0 to pi/2 passes (cos 45, sin 45).
    Path up;
    up.addArc({0, 0}, 10, 0, kPi / 2, true);
    expectNearPoint(up.subpaths()[0].points.front(), {10, 0});
    expectNearPoint(up.subpaths()[0].points.back(), {0, 10});
    EXPECT_NEAR(up.length(), 10 * kPi / 2, 0.01);

    // false from 0 to pi/2 goes the long way round (three quarters, through negative y).
    Path down;
    down.addArc({0, 0}, 10, 0, kPi / 2, false);
    EXPECT_NEAR(down.length(), 10 * 3 * kPi / 2, 0.05);
    EXPECT_NEAR(down.boundingBox().minY(), -10, 1e-9);

    // Spans of a whole turn are full circles; equal angles are one point.
    Path full;
    full.addArc({0, 0}, 10, 1.0, 1.0 - 2 * kPi, false);
    EXPECT_NEAR(full.length(), 20 * kPi, 0.05);
    EXPECT_LT(signedArea(full.subpaths()[0].points), 0) << "decreasing angles: clockwise on screen";
    Path ccw;
    ccw.addArc({0, 0}, 10, 0, 2 * kPi, true);
    EXPECT_GT(signedArea(ccw.subpaths()[0].points), 0);
    Path none;
    none.addArc({0, 0}, 10, 0.3, 0.3, true);
    EXPECT_EQ(none.subpaths()[0].points.size(), 1u);
    EXPECT_EQ(none.length(), 0);
}

TEST(Path, QuadCurveAndPointAtLength) {
    Path p;
    p.moveTo({0, 0});
    p.quadCurveTo({100, 0}, {50, 100});
    expectNearPoint(p.subpaths()[0].points.back(), {100, 0});
    expectNearPoint(p.pointAtLength(p.length() / 2), {50, 50}, 0.05);
    expectNearPoint(p.pointAtLength(-1), {0, 0});
    expectNearPoint(p.pointAtLength(1e9), {100, 0});
}

TEST(Path, DashedCopyCutsOnPiecesWithPhase) {
    Path line;
    line.moveTo({0, 0});
    line.lineTo({10, 0});
    Path dashes = line.dashed(0, {3, 2});
    ASSERT_EQ(dashes.subpaths().size(), 2u);  // 0-3, 5-8
    expectNearPoint(dashes.subpaths()[0].points.front(), {0, 0});
    expectNearPoint(dashes.subpaths()[0].points.back(), {3, 0});
    expectNearPoint(dashes.subpaths()[1].points.front(), {5, 0});
    expectNearPoint(dashes.subpaths()[1].points.back(), {8, 0});

    Path shifted = line.dashed(4, {3, 2});  // starts 1 into the gap: 1-4, 6-9
    ASSERT_EQ(shifted.subpaths().size(), 2u);
    expectNearPoint(shifted.subpaths()[0].points.front(), {1, 0});
    expectNearPoint(shifted.subpaths()[1].points.back(), {9, 0});

    // Dashes run on around corners and the closing side of a closed path.
    Path square = Path::rect(Rect(0, 0, 10, 10));
    double onLength = square.dashed(0, {5, 5}).length();
    EXPECT_NEAR(onLength, 20, 1e-9);
    EXPECT_EQ(line.dashed(0, {}).length(), 10);
}
