#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Core/Backend.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/PhysicsWorld/PlainWorlds.h"
#include "Platform/SpriteKit/Scene.h"

using namespace sk;

namespace {

constexpr double kDt = 1.0 / 60;

struct Recorder : PhysicsContactDelegate {
    struct Hit {
        int frame;
        std::set<std::string> names;
        Point point;
    };
    std::vector<Hit> hits;
    int frame = 0;
    std::function<void(const PhysicsContact&)> onContact;

    void didBeginContact(const PhysicsContact& c) override {
        hits.push_back({frame, {c.nodeA ? c.nodeA->name : "", c.nodeB ? c.nodeB->name : ""}, c.contactPoint});
        if (onContact) onContact(c);
    }
    std::vector<Hit> between(const std::string& a, const std::string& b) const {
        std::vector<Hit> out;
        for (const auto& h : hits)
            if (h.names == std::set<std::string>{a, b}) out.push_back(h);
        return out;
    }
};

struct World {
    ScenePtr scene = Scene::create({768, 1024});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    PhysicsWorld& physics = *scene->physicsWorld;

    World() {
        physics.contactDelegate = recorder;
        physics.gravity = {0, 0};
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++recorder->frame;
            physics.simulate(*scene, kDt);
        }
    }
};

NodePtr addNode(const NodePtr& parent, const std::string& name, Point position, PhysicsBodyPtr body = nullptr) {
    auto n = Node::create();
    n->name = name;
    n->position = position;
    n->physicsBody = std::move(body);
    parent->addChild(n);
    return n;
}

PhysicsBodyPtr staticBody(PhysicsBodyPtr body, uint32_t category, uint32_t contact, uint32_t collision = 0) {
    body->isDynamic = false;
    body->affectedByGravity = false;
    body->categoryBitMask = category;
    body->contactTestBitMask = contact;
    body->collisionBitMask = collision;
    return body;
}

PhysicsBodyPtr floatingBody(PhysicsBodyPtr body, uint32_t category, uint32_t contact, uint32_t collision = 0) {
    body = staticBody(std::move(body), category, contact, collision);
    body->isDynamic = true;
    return body;
}

// A begin-contact as the parked-versus-worked-out plays compare it: frame, names, point.
struct Hit {
    int frame;
    std::set<std::string> names;
    double x, y;
    bool operator==(const Hit&) const = default;
};

Hit hitOf(int frame, const PhysicsContact& c) {
    return {frame, {c.nodeA->name, c.nodeB->name}, c.contactPoint.x, c.contactPoint.y};
}

// The hits of `frames` steps numbered from 0, each after move(frame).
std::vector<Hit> hitsOver(World& w, int frames, const std::function<void(int frame)>& move) {
    std::vector<Hit> hits;
    w.recorder->onContact = [&](const PhysicsContact& c) { hits.push_back(hitOf(w.recorder->frame, c)); };
    for (int f = 0; f < frames; ++f) {
        move(f);
        w.recorder->frame = f;
        w.physics.simulate(*w.scene, kDt);
    }
    w.recorder->onContact = nullptr;
    return hits;
}

// A body riding its node: parked when `parks`, else one the engine could move (gravity on,
// in a world without gravity), whose pose is worked out at every step.
PhysicsBodyPtr riding(PhysicsBodyPtr body, bool parks) {
    if (!parks) body->isDynamic = body->affectedByGravity = true;
    return body;
}

// A play at each distance from `from` to `to`, a quarter point apart, reports the same hits with
// parked riders as with worked-out ones (play(parks, distance)); some distances meet, some not.
void expectParkedAsWorkedAtDistances(const std::function<std::vector<Hit>(bool, double)>& play, double from, double to) {
    int met = 0, plays = 0;
    for (double distance = from; distance <= to; distance += 0.25, ++plays) {
        const auto parked = play(true, distance), worked = play(false, distance);
        EXPECT_EQ(parked, worked) << distance;
        met += worked.empty() ? 0 : 1;
    }
    EXPECT_GT(met, 0);
    EXPECT_LT(met, plays);
}

// The game's knife outlines (image points, lower-left origin).
const std::vector<Point> kNormalMain{{5, 74}, {5, 68}, {11, 64}, {10, 19}, {13, 16}, {13, 7}, {22, 4},
                                     {33, 9}, {32, 15}, {35, 18}, {32, 65}, {39, 66}, {39, 73}};
const std::vector<Point> kNormalBlade{{22, 192}, {14, 162}, {11, 125}, {9, 96}, {34, 98}, {32, 139}, {28, 163}};

std::vector<Point> star(int points, double outer, double inner) {
    std::vector<Point> out;
    for (int i = 0; i < points; ++i) {
        double a = M_PI * i / (points / 2.0), r = i % 2 ? inner : outer;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

} // namespace

// --- A flying blade against a knife stuck in a turning, moving target -----------------------

struct StuckKnifeCase {
    double speed;         // flying knife, points per second
    double handleHeight;  // the stuck knife's handle body
};

class StuckKnifeContact : public ::testing::TestWithParam<StuckKnifeCase> {};

// The target's node moves up at 50 points/s and turns at 1 rad/s; a knife stuck at its bottom
// carries a handle body (a child of the knife). A knife flies straight up; its blade body hangs
// on a child node. The blade's tip first meets the middle of the handle's lower edge at t*,
// found here by solving the motion (not by the engine's geometry).
TEST_P(StuckKnifeContact, ReportedAtTheFrameAndPointOfImpact) {
    const auto [speed, h] = GetParam();
    const double R = 150, d = R + 30 + h;  // target centre to the handle's lower edge
    const double tHit = 0.3 + 0.37 / 60;
    auto mainY = [](double t) { return 300 + 50 * t; };
    auto turn = [](double t) { return -0.3 + t; };
    const double y0 = mainY(tHit) - d / std::cos(turn(tHit)) - 80 - speed * tHit;
    auto tipY = [&](double t) { return y0 + speed * t + 80; };

    World w;
    auto mainNode = addNode(w.scene, "main", {0, mainY(0)});
    auto target = addNode(mainNode, "MainPlanet", {0, 0}, floatingBody(PhysicsBody::circle(R), 8, 4));
    auto stuck = addNode(target, "Knife", {0, -R});
    addNode(stuck, "MainObName", {0, -30 - h / 2}, staticBody(PhysicsBody::rectangle({20, h}), 2, 0, 4));
    auto flying = addNode(w.scene, "Knife", {0, y0});
    auto blade = addNode(flying, "BladeObName", {0, 40},
                         floatingBody(PhysicsBody::polygon({{-10, 0}, {10, 0}, {0, 40}}), 4, 2 | 8 | 16));

    for (int f = 0; f <= 40; ++f) {
        double t = f * kDt;
        mainNode->position = {0, mainY(t)};
        target->zRotation = turn(t);
        flying->position = {0, tipY(t) - 80};
        w.recorder->frame = f;
        w.physics.simulate(*w.scene, kDt);
    }

    ASSERT_FALSE(w.recorder->hits.empty());
    const auto& first = w.recorder->hits.front();
    EXPECT_EQ(first.names, (std::set<std::string>{"BladeObName", "MainObName"}));
    EXPECT_EQ(first.frame, int(std::ceil(tHit / kDt)));
    EXPECT_NEAR(first.point.x, 0, 2.0);
    EXPECT_NEAR(first.point.y, tipY(tHit), PhysicsWorld::kSweepStep);
    EXPECT_EQ(w.recorder->between("BladeObName", "MainObName").size(), 1u);
    // The blade goes on into the target afterwards.
    auto planet = w.recorder->between("BladeObName", "MainPlanet");
    ASSERT_EQ(planet.size(), 1u);
    EXPECT_GE(planet[0].frame, first.frame);

    // Resting dynamic bodies moved only by their nodes stay exactly where their nodes put them.
    EXPECT_EQ(blade->position, (Point{0, 40}));
    EXPECT_EQ(blade->zRotation, 0);
    EXPECT_EQ(target->position, (Point{0, 0}));
    EXPECT_DOUBLE_EQ(target->zRotation, turn(40 * kDt));
}

INSTANTIATE_TEST_SUITE_P(Speeds, StuckKnifeContact,
                         ::testing::Values(StuckKnifeCase{2400, 60},  // 40 points per frame
                                           StuckKnifeCase{6000, 6}));  // 100 per frame past a 6-point handle

// --- Bodies turning together -----------------------------------------------------------------

// A wall 2 x 40 on a hub that turns, 100 points out, and a probe of radius 1. Each case moves
// them before every frame and gives the frames at which the pair begins to touch.
struct TurningCase {
    const char* name;
    bool probeOnHub;  // else the probe is still, in the scene
    Point probeStart;
    std::function<void(int frame, Node& hub, Node& probe)> move;
    std::vector<int> contacts;
};

void PrintTo(const TurningCase& c, std::ostream* os) { *os << c.name; }

class TurningTogether : public ::testing::TestWithParam<TurningCase> {};

TEST_P(TurningTogether, ContactsBeginWhereTheMotionSays) {
    const auto& c = GetParam();
    World w;
    auto hub = addNode(w.scene, "hub", {0, 0});
    addNode(hub, "wall", {100, 0}, staticBody(PhysicsBody::rectangle({2, 40}), 1, 0));
    auto probe = addNode(c.probeOnHub ? hub : w.scene, "probe", c.probeStart, floatingBody(PhysicsBody::circle(1), 2, 1));
    std::vector<int> frames;
    w.recorder->onContact = [&](const PhysicsContact&) { frames.push_back(w.recorder->frame); };
    for (int f = 0; f <= 40; ++f) {
        c.move(f, *hub, *probe);
        w.recorder->frame = f;
        w.physics.simulate(*w.scene, kDt);
    }
    EXPECT_EQ(frames, c.contacts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurningTogether,
    ::testing::Values(
        // The wall turns through a still probe within frame 2 (both ends of the frame clear of
        // it), and again at every turn.
        TurningCase{"WallSweepsThroughStillProbe", false, {100 * std::cos(0.75), 100 * std::sin(0.75)},
                    [](int f, Node& hub, Node&) { hub.zRotation = 0.5 * f; }, {2, 14, 27, 39}},
        // The probe rides along beside the wall, then crosses it within one frame.
        TurningCase{"RiderCrossesTheWall", true, {80, 0},
                    [](int f, Node& hub, Node& probe) {
                        hub.zRotation = 0.05 * f;
                        if (f >= 10) probe.position = {80 + 30.0 * (f - 9), 0};
                    },
                    {10}},
        // The probe rides along inside the wall, drifts out slowly, and comes back.
        TurningCase{"RiderPartsAndTouchesAgain", true, {100, 0},
                    [](int f, Node& hub, Node& probe) {
                        hub.zRotation = 0.05 * f;
                        probe.position = {f < 20 ? 100 : f < 30 ? 100 + 0.5 * (f - 19) : 100, 0};
                    },
                    {0, 30}},
        // The riding probe grows until it reaches the wall.
        TurningCase{"RiderGrowsIntoTheWall", true, {90, 0},
                    [](int f, Node& hub, Node& probe) {
                        hub.zRotation = 0.05 * f;
                        probe.setScale(f < 10 ? 1 : 1 + 0.6 * (f - 10));
                    },
                    {24}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Shapes ---------------------------------------------------------------------------------

TEST(PhysicsShapes, OutlinesSplitIntoConvexPiecesCoveringTheOutline) {
    std::vector<Point> reversed(kNormalMain.rbegin(), kNormalMain.rend());
    std::vector<Point> closedAgain = kNormalBlade;
    closedAgain.push_back(kNormalBlade.front());
    std::vector<Point> withCollinear{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<std::vector<Point>> outlines{kNormalMain, reversed, closedAgain, withCollinear, star(22, 60, 25),
                                                   {{22, 179}, {10, 94}, {35, 94}}};
    for (const auto& outline : outlines) {
        auto pieces = physics::decomposeOutline(outline);
        ASSERT_FALSE(pieces.empty());
        double area = 0;
        for (const auto& piece : pieces) {
            ASSERT_GE(piece.size(), 3u);
            ASSERT_LE(piece.size(), physics::kMaxPieceVertices);
            for (size_t i = 0; i < piece.size(); ++i) {
                Point a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
                EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "piece not convex and CCW";
            }
            area += physics::signedArea(piece);
        }
        EXPECT_NEAR(area, std::abs(physics::signedArea(outline)), 1e-9);
    }
}

// Bodies are made from a few outlines over and over: each body made from an outline has the pieces
// its decomposition gives, to the bit, also among many more outlines than are kept and outlines
// alike but for a point or the sign of a zero.
TEST(PhysicsShapes, ABodyMadeAgainFromAnOutlineHasItsPiecesToTheBit) {
    std::vector<std::vector<Point>> outlines;
    for (int i = 0; i < 300; ++i) {
        outlines.push_back(kNormalMain);
        outlines.back()[3].x += 0.25 * i;
    }
    outlines.push_back({{0, 0}, {10, 0}, {0, 10}});
    outlines.push_back({{-0.0, 0}, {10, 0}, {0, 10}});
    for (int round = 0; round < 2; ++round)
        for (const auto& outline : outlines) {
            const auto pieces = physics::decomposeOutline(outline);
            for (const auto& body : {PhysicsBody::polygon(outline), PhysicsBody::polygon(outline)}) {
                ASSERT_EQ(body->polygons().size(), pieces.size());
                for (size_t i = 0; i < pieces.size(); ++i) {
                    ASSERT_EQ(body->polygons()[i].size(), pieces[i].size());
                    EXPECT_EQ(std::memcmp(body->polygons()[i].data(), pieces[i].data(), pieces[i].size() * sizeof(Point)), 0);
                }
            }
        }
}

// Angles brought into (-pi, pi] are what the remainder by 2 pi gives, to the bit: from within one
// turn to far beyond a million radians, at and beside whole turns, either sign, and not numbers.
TEST(PhysicsShapes, NormalizedAnglesAreTheRemainderOfWholeTurnsToTheBit) {
    auto byFmod = [](double a) {
        const double twoPi = 2 * M_PI;
        if (a > -M_PI && a <= M_PI) return a;
        a = std::fmod(a, twoPi);
        if (a <= -M_PI) a += twoPi;
        if (a > M_PI) a -= twoPi;
        return a;
    };
    std::vector<double> angles{0.0, -0.0, M_PI, -M_PI, 1e6, -1e6, 1e12, INFINITY, -INFINITY, NAN};
    for (int turns = 1; turns < 200000; turns = turns * 3 + 1)
        for (double whole : {turns * 2 * M_PI, -turns * 2 * M_PI, turns * 2 * M_PI + M_PI})
            for (double a : {whole, std::nextafter(whole, 0.0), std::nextafter(whole, 2 * whole), whole + 1e-9, whole - 0.5})
                angles.push_back(a);
    for (double a = -40; a < 40; a += 0.0137) angles.push_back(a);
    for (double a : angles) {
        const double got = physics::normalizedAngle(a), want = byFmod(a);
        EXPECT_TRUE(std::memcmp(&got, &want, sizeof got) == 0) << a << ": " << got << " not " << want;
    }
}

TEST(PhysicsShapes, DegenerateOutlinesGiveABodyThatTouchesNothing) {
    for (const auto& outline : std::vector<std::vector<Point>>{{}, {{0, 0}, {1, 1}}, {{0, 0}, {5, 5}, {10, 10}}}) {
        auto body = PhysicsBody::polygon(outline);
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->polygons().empty());
        EXPECT_EQ(body->area(), 0);
    }
}

// A probe in the notch of a concave outline (inside its hull) touches nothing; one inside does.
TEST(PhysicsShapes, ConcaveOutlineReportsOnlyRealOverlap) {
    World w;
    addNode(w.scene, "handle", {0, 0}, staticBody(PhysicsBody::polygon(kNormalMain), 1, 0));
    addNode(w.scene, "notch", {9.2, 40}, staticBody(PhysicsBody::circle(0.5), 2, 1));
    addNode(w.scene, "inside", {20, 40}, staticBody(PhysicsBody::circle(0.5), 2, 1));
    addNode(w.scene, "tiny", {22, 5}, staticBody(PhysicsBody::circle(0.1), 2, 1));
    w.step();
    EXPECT_TRUE(w.recorder->between("handle", "notch").empty());
    ASSERT_EQ(w.recorder->between("handle", "inside").size(), 1u);
    EXPECT_NEAR(w.recorder->between("handle", "inside")[0].point.x, 20, 1e-9);
    EXPECT_EQ(w.recorder->between("handle", "tiny").size(), 1u);
}

// Moving shapes relative to each other by less than their separation (apart) or depth
// (overlapping) keeps the overlap test's answer, in every direction.
TEST(PhysicsShapes, SeparationAndDepthBoundTheChange) {
    using physics::Circle;
    using physics::Polygon;
    const Polygon square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Polygon blade{{0, 0}, {4, 0}, {2, 30}};
    auto moved = [](Polygon p, Point by) {
        for (auto& q : p) q += by;
        return p;
    };
    struct Case {
        const char* name;
        std::function<bool(Point)> overlaps;  // with the second shape moved by the offset
        double slack;
        bool apart;
    };
    const Polygon near = moved(blade, {13, -5}), deep = moved(blade, {3, -15}), corner = moved(square, {10, 10});
    const Circle outside{{15, 5}, 3}, inside{{4, 5}, 2}, rim{{5, 14}, 6}, other{{14, 14}, 5};
    const std::vector<Case> cases{
        {"polygons apart", [&](Point d) { return physics::overlap(square, moved(near, d)).has_value(); },
         physics::separation(square, near), true},
        {"polygons overlapping", [&](Point d) { return physics::overlap(square, moved(deep, d)).has_value(); },
         physics::depth(square, deep), false},
        {"polygons meeting at a corner", [&](Point d) { return physics::overlap(square, moved(corner, d)).has_value(); },
         physics::depth(square, corner), false},
        {"circle apart", [&](Point d) { return physics::overlap(Circle{outside.center + d, 3}, square).has_value(); },
         physics::separation(outside, square), true},
        {"circle centre inside", [&](Point d) { return physics::overlap(Circle{inside.center + d, 2}, square).has_value(); },
         physics::depth(inside, square), false},
        {"circle across the rim", [&](Point d) { return physics::overlap(Circle{rim.center + d, 6}, square).has_value(); },
         physics::depth(rim, square), false},
        {"circles overlapping", [&](Point d) { return physics::overlap(rim, Circle{other.center + d, 5}).has_value(); },
         physics::depth(rim, other), false},
        {"circles apart", [&](Point d) { return physics::overlap(inside, Circle{other.center + d, 5}).has_value(); },
         physics::separation(inside, other), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.overlaps({}), !c.apart) << c.name;
        if (std::string(c.name) == "polygons meeting at a corner") {
            EXPECT_EQ(c.slack, 0) << c.name;
            continue;
        }
        EXPECT_GT(c.slack, 0.3) << c.name;
        for (int i = 0; i < 32; ++i) {
            double a = M_PI * i / 16;
            EXPECT_EQ(c.overlaps(Point{std::cos(a), std::sin(a)} * (c.slack * 0.999)), !c.apart) << c.name << " " << i;
        }
    }
}

TEST(PhysicsShapes, NodeScaleAppliesToShapes) {
    for (double scale : {1.0, 2.0}) {
        World w;
        auto big = addNode(w.scene, "big", {0, 0}, staticBody(PhysicsBody::circle(10), 1, 0));
        big->setScale(scale);
        auto square = addNode(w.scene, "square", {0, 0}, staticBody(PhysicsBody::rectangle({10, 10}), 1, 0));
        square->xScale = scale;
        addNode(w.scene, "probeA", {0, 15}, staticBody(PhysicsBody::circle(1), 2, 1));
        addNode(w.scene, "probeB", {9, 0}, staticBody(PhysicsBody::circle(1), 4, 1));
        w.step();
        EXPECT_EQ(w.recorder->between("big", "probeA").size(), scale == 2 ? 1u : 0u) << scale;
        EXPECT_EQ(w.recorder->between("square", "probeB").size(), scale == 2 ? 1u : 0u) << scale;
    }
}

// --- Masks ----------------------------------------------------------------------------------

TEST(PhysicsMasks, ContactTestsInEitherDirectionWithAll32Bits) {
    struct Case {
        uint32_t catA, contactA, catB, contactB;
        bool reported;
    };
    const Case cases[] = {
        {1, 0, 2, 1, true},                     // B tests A
        {1, 2, 2, 0, true},                     // A tests B
        {1, 2, 2, 1, true},                     // both: still one contact
        {1, 0, 2, 0, false},
        {1, 4, 2, 8, false},
        {0x80000000u, 0, 1, 0x80000000u, true},  // high bit, beyond 16-bit filters
        {0x10000u, 0x20000u, 0x20000u, 0, true},
        {0x10000u, 0x1u, 0x20000u, 0x1u, false},
    };
    for (const auto& c : cases) {
        World w;
        addNode(w.scene, "a", {0, 0}, staticBody(PhysicsBody::circle(10), c.catA, c.contactA));
        addNode(w.scene, "b", {5, 0}, floatingBody(PhysicsBody::circle(10), c.catB, c.contactB));
        w.step(3);
        EXPECT_EQ(w.recorder->hits.size(), c.reported ? 1u : 0u) << std::hex << c.catA << " " << c.contactA << " "
                                                                  << c.catB << " " << c.contactB;
    }
}

// A dynamic ball dropped on a non-dynamic floor lands on it only when its own collision mask
// asks for the floor's category; the floor's mask cannot push the ball.
TEST(PhysicsMasks, CollisionMaskDecidesWhoIsPushed) {
    struct Case {
        uint32_t ballCollision, floorCollision;
        bool lands;
    };
    for (const auto& c : {Case{2, 0, true}, Case{0, 1, false}, Case{0xFFFF0000u | 2u, 0, true}, Case{0, 0, false}}) {
        World w;
        w.physics.gravity = {0, -9.8};
        auto floor = staticBody(PhysicsBody::rectangle({400, 20}), 2, 0, c.floorCollision);
        addNode(w.scene, "floor", {0, -10}, floor);
        auto ballBody = PhysicsBody::circle(10);
        ballBody->categoryBitMask = 1;
        ballBody->collisionBitMask = c.ballCollision;
        auto ball = addNode(w.scene, "ball", {0, 100}, ballBody);
        w.step(120);
        if (c.lands)
            EXPECT_NEAR(ball->position.y, 10, 3) << c.ballCollision;
        else
            EXPECT_LT(ball->position.y, -100) << c.ballCollision;
    }
}

// --- Dynamics -------------------------------------------------------------------------------

// A dynamic body on a child of a rotated, moved parent falls straight down in scene space (the
// engine's semi-implicit Euler steps), spins at its angular velocity, and its node follows in the
// parent's coordinates.
TEST(PhysicsDynamics, FreeFallInsideRotatedParentLandsWhereThePhysicsSays) {
    World w;
    w.physics.gravity = {0, -9.8};
    auto parent = addNode(w.scene, "parent", {100, 50});
    parent->zRotation = 0.7;
    auto body = PhysicsBody::circle(5);
    body->linearDamping = 0;
    body->angularDamping = 0;
    body->angularVelocity = 2;
    auto ball = addNode(parent, "ball", {30, 0}, body);
    const Point start = ball->sceneTransform().apply({0, 0});

    const int n = 60;
    w.step(n);

    const double g = -9.8 * PhysicsWorld::kPointsPerMetre;
    const Point expected = start + Point{0, g * kDt * kDt * n * (n + 1) / 2};
    const Point scene = ball->sceneTransform().apply({0, 0});
    EXPECT_NEAR(scene.x, expected.x, 0.01);
    EXPECT_NEAR(scene.y, expected.y, 0.01);
    const Point local = parent->sceneTransform().inverted().apply(expected);
    EXPECT_NEAR(ball->position.x, local.x, 0.01);
    EXPECT_NEAR(ball->position.y, local.y, 0.01);
    EXPECT_NEAR(ball->zRotation, 2.0, 1e-4);
    EXPECT_NEAR(body->velocity.y, g * n * kDt, 0.01);
    EXPECT_NEAR(body->velocity.x, 0, 1e-6);
    EXPECT_FALSE(body->isResting);
}

TEST(PhysicsDynamics, SpeedScalesTheStepAndGravityIsOff) {
    World w;
    w.physics.gravity = {0, -25};
    w.physics.speed = 0.5;
    auto falling = PhysicsBody::circle(0.1);
    falling->linearDamping = 0;
    falling->velocity = {300, 0};
    auto still = PhysicsBody::circle(0.1);
    still->affectedByGravity = false;
    auto a = addNode(w.scene, "a", {0, 0}, falling);
    auto b = addNode(w.scene, "b", {500, 0}, still);
    w.step(30);
    EXPECT_NEAR(a->position.x, 300 * 0.5 * 30 * kDt, 0.01);
    EXPECT_LT(a->position.y, -100);
    EXPECT_EQ(b->position, (Point{500, 0}));
}

TEST(PhysicsDynamics, MassAndDensityAgree) {
    auto body = PhysicsBody::rectangle({150, 300});  // 1 m x 2 m
    EXPECT_NEAR(body->area(), 2.0, 1e-9);
    EXPECT_NEAR(body->mass(), 2.0, 1e-9);
    body->setMass(0.1);
    EXPECT_NEAR(body->density, 0.05, 1e-9);
    EXPECT_NEAR(body->mass(), 0.1, 1e-9);
}

// --- Life cycle and callbacks ---------------------------------------------------------------

TEST(PhysicsLifecycle, BodiesJoinAndLeaveWithTheirNodes) {
    World w;
    auto floor = addNode(w.scene, "floor", {0, 0}, staticBody(PhysicsBody::circle(10), 1, 0));
    auto first = staticBody(PhysicsBody::circle(10), 2, 1);
    auto probe = addNode(w.scene, "probe", {5, 0}, first);
    EXPECT_EQ(first->node(), nullptr);  // not yet seen by a step
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 2u);
    EXPECT_EQ(first->node(), probe);
    EXPECT_EQ(w.recorder->hits.size(), 1u);

    w.step(5);  // still touching: no new begin
    EXPECT_EQ(w.recorder->hits.size(), 1u);

    probe->position = {100, 0};  // apart, then together again: a new begin
    w.step();
    probe->position = {5, 0};
    w.step();
    EXPECT_EQ(w.recorder->hits.size(), 2u);

    auto second = staticBody(PhysicsBody::circle(10), 2, 1);
    probe->physicsBody = second;  // replaced: the new body begins its own contact
    EXPECT_EQ(first->node(), nullptr);
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 2u);
    EXPECT_EQ(w.recorder->hits.size(), 3u);

    probe->removeFromParent();
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 1u);
    floor->physicsBody = nullptr;
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 0u);
}

// Bodies deep in subtrees join and leave with the subtree, however it is built or taken apart.
TEST(PhysicsLifecycle, BodiesInSubtreesJoinAndLeaveWithThem) {
    World w;
    auto group = Node::create();
    auto holder = addNode(group, "holder", {0, 0});
    auto deep = addNode(holder, "deep", {0, 0});
    deep->physicsBody = staticBody(PhysicsBody::circle(10), 1, 0);  // before the subtree is in the tree
    w.scene->addChild(group);
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 1u);
    BodySlot copy = deep->physicsBody;  // a plain reference: clearing it changes nothing
    copy = nullptr;
    holder->physicsBody = staticBody(PhysicsBody::circle(10), 1, 0);
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 2u);
    deep->moveToParent(w.scene);
    group->removeAllChildren();
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 1u);
    group->addChild(holder);
    deep->physicsBody.reset();
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 1u);
    EXPECT_EQ(holder->physicsBody->node(), holder);
}

// Callbacks run after the step; one that removes both nodes and clears their bodies leaves the
// remaining contacts of the step deliverable and the next step clean.
TEST(PhysicsLifecycle, CallbackMayRemoveBothNodes) {
    World w;
    auto body = [] { return staticBody(PhysicsBody::circle(10), 1, 1); };
    addNode(w.scene, "a", {0, 0}, body());
    addNode(w.scene, "b", {5, 0}, body());
    addNode(w.scene, "c", {0, 5}, body());
    int delivered = 0;
    w.recorder->onContact = [&](const PhysicsContact& c) {
        ++delivered;
        for (const auto& n : {c.nodeA, c.nodeB}) {
            ASSERT_TRUE(n);
            n->physicsBody = nullptr;
            n->removeFromParent();
        }
        EXPECT_TRUE(c.bodyA && c.bodyB);
    };
    w.step();
    EXPECT_EQ(delivered, 3);
    EXPECT_TRUE(w.scene->children().empty());
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 0u);
    EXPECT_EQ(delivered, 3);
}

// A knife pinned into the target from the callback (re-parented keeping its place on screen,
// its body nodes taken out and put back) does not begin the same contact again.
TEST(PhysicsLifecycle, ReparentingFromCallbackKeepsTheContact) {
    World w;
    auto target = addNode(w.scene, "MainPlanet", {0, 200}, floatingBody(PhysicsBody::circle(100), 8, 4));
    auto knife = addNode(w.scene, "Knife", {0, -100});
    addNode(knife, "BladeObName", {0, 40}, floatingBody(PhysicsBody::polygon({{-10, 0}, {10, 0}, {0, 40}}), 4, 8));
    w.recorder->onContact = [&](const PhysicsContact&) {
        auto children = knife->children();
        knife->removeAllChildren();
        knife->moveToParent(target);
        for (const auto& c : children) knife->addChild(c);
    };
    for (int f = 0; f < 30; ++f) {
        if (!knife->parent() || knife->parent() == w.scene.get()) knife->position.y += 20;
        target->zRotation += 0.05;
        w.step();
    }
    EXPECT_EQ(w.recorder->hits.size(), 1u);
    EXPECT_EQ(knife->parent(), target.get());
}

// Knives stuck in a turning target move with it as one piece. One that joins it while touching,
// one knocked off while still touching, and one that stays, begin no contact again; the
// knocked-off knife begins a new one when it comes back.
TEST(PhysicsLifecycle, KnivesJoinAndLeaveATurningTarget) {
    World w;
    auto hub = addNode(w.scene, "hub", {0, 200});
    addNode(hub, "planet", {0, 0}, floatingBody(PhysicsBody::circle(100), 8, 4));
    auto knife = [&](const NodePtr& parent, const std::string& name, Point position, double rotation) {
        auto k = addNode(parent, "knife" + name, position);
        k->zRotation = rotation;
        addNode(k, "blade" + name, {0, 40}, floatingBody(PhysicsBody::polygon({{-10, 0}, {10, 0}, {0, 40}}), 4, 2 | 8));
        addNode(k, "handle" + name, {0, 20}, staticBody(PhysicsBody::rectangle({8, 30}), 2, 0));
        return k;
    };
    auto a = knife(hub, "A", {0, -100}, 0);
    knife(hub, "B", {100, 0}, M_PI / 2);
    auto c = knife(w.scene, "C", {-100, 200}, -M_PI / 2);
    Vector out;  // A's way out of the target, in the scene
    std::vector<int> returns;
    w.recorder->onContact = [&](const PhysicsContact& contact) {
        if (w.recorder->frame == 0) return;
        returns.push_back(w.recorder->frame);
        EXPECT_TRUE(contact.nodeA->name == "bladeA" || contact.nodeB->name == "bladeA");
    };
    for (int f = 0; f < 70; ++f) {
        hub->zRotation = 0.05 * std::min(f, 30);
        if (f == 10) c->moveToParent(hub);
        if (f == 20) {
            a->moveToParent(w.scene);
            out = (a->position - hub->position) / (a->position - hub->position).length();
        }
        if (f > 20) a->position += out * (f <= 40 ? 5.0 : -5.0);
        w.recorder->frame = f;
        w.physics.simulate(*w.scene, kDt);
    }
    for (const char* name : {"bladeA", "bladeB", "bladeC"}) EXPECT_EQ(w.recorder->between(name, "planet").size(), name[5] == 'A' ? 2u : 1u) << name;
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_GT(returns[0], 40);
}

// Knives stuck in a turning target need no pose of their own at each step while they ride it.
// The same play with bodies the engine could move (gravity on, in a world without gravity)
// works out every pose at every step: both must report the same contacts at the same frames
// and points, to the bit, through knives joining and leaving the target (knocked off while
// touching among them), the target moved and rescaled, a knife nudged in the target, a mask
// changed, a body that pushes handles appearing, and the target falling still.
TEST(PhysicsLifecycle, KnivesRidingATargetReportAsIfEachPoseWereWorkedOut) {
    auto play = [](bool riders) {
        World w;
        auto ride = [&](PhysicsBodyPtr body) { return riding(std::move(body), riders); };
        auto hub = addNode(w.scene, "hub", {0, 200});
        addNode(hub, "planet", {0, 0}, ride(staticBody(PhysicsBody::circle(100), 8, 4)));
        std::vector<NodePtr> knives;
        auto knife = [&](const NodePtr& parent, Point position, double rotation) {
            const std::string name = std::to_string(knives.size());
            auto k = addNode(parent, "knife" + name, position);
            k->zRotation = rotation;
            addNode(k, "blade" + name, {0, 40}, ride(floatingBody(PhysicsBody::polygon({{-6, 0}, {6, 0}, {0, 40}}), 4, 2 | 8)));
            addNode(k, "handle" + name, {0, 20}, ride(staticBody(PhysicsBody::rectangle({10, 30}), 2, 0)));
            knives.push_back(k);
            return k;
        };
        // Twelve knives around the rim, pointing at the centre, blades in the target.
        for (int i = 0; i < 12; ++i) {
            const double a = 2 * M_PI * i / 12;
            knife(hub, Point{std::cos(a), std::sin(a)} * 170, a + M_PI / 2);
        }
        // Knives thrown at the target from below, one every 15 frames.
        std::vector<std::pair<NodePtr, int>> flying;  // and the frame it was thrown
        std::vector<Hit> hits;
        std::vector<NodePtr> toStick, toKnock;
        w.recorder->onContact = [&](const PhysicsContact& c) {
            hits.push_back(hitOf(w.recorder->frame, c));
            for (const auto& [node, other] : {std::pair{c.nodeA, c.nodeB}, std::pair{c.nodeB, c.nodeA}}) {
                auto k = node->parentPtr();
                bool thrown = std::any_of(flying.begin(), flying.end(), [&](const auto& f) { return f.first == k; });
                if (!thrown || node->name.rfind("blade", 0) != 0) continue;
                if (other->name == "planet") toStick.push_back(k);
                if (other->name.rfind("handle", 0) == 0) toKnock.push_back(other->parentPtr());
            }
        };
        for (int f = 0; f < 240; ++f) {
            if (f < 200) hub->zRotation = 0.04 * f;             // then falls still
            if (f == 60) hub->setScale(1.05);                   // rescaled
            if (f >= 90 && f < 100) hub->position.x += 3;       // moved
            if (f == 120) knives[3]->position = knives[3]->position * 1.02;  // nudged in the target
            if (f == 150) knives[5]->childNodeWithName("handle5")->physicsBody->categoryBitMask = 0;
            // A body that pushes handles: the engine must now carry them.
            if (f == 170) addNode(w.scene, "pusher", {-600, -600}, floatingBody(PhysicsBody::circle(5), 0, 0, 2));
            if (f % 15 == 0 && f < 200) {
                auto k = knife(w.scene, {std::sin(f) * 30, -200}, 0);
                flying.push_back({k, f});
            }
            for (auto& [k, since] : flying)
                if (k->parent() == w.scene.get()) k->position.y += 14;
            for (const auto& k : toStick)
                if (k->parent() == w.scene.get()) k->moveToParent(hub);
            // Knocked off: the knife falls away from the target with all its bodies.
            for (const auto& k : toKnock)
                if (k->parent() == hub.get()) k->moveToParent(w.scene);
            for (const auto& k : knives)
                if (k->parent() == w.scene.get() && std::none_of(flying.begin(), flying.end(), [&](const auto& f) { return f.first == k; }))
                    k->position.y -= 9;
            toStick.clear();
            toKnock.clear();
            w.recorder->frame = f;
            w.physics.simulate(*w.scene, kDt);
        }
        return hits;
    };
    const auto parked = play(true), worked = play(false);
    EXPECT_GT(parked.size(), 40u);
    ASSERT_EQ(parked.size(), worked.size());
    for (size_t i = 0; i < parked.size(); ++i) {
        EXPECT_EQ(parked[i].frame, worked[i].frame) << i;
        EXPECT_EQ(parked[i].names, worked[i].names) << i;
        EXPECT_EQ(parked[i].x, worked[i].x) << i;
        EXPECT_EQ(parked[i].y, worked[i].y) << i;
    }
}

// A knife moved round its target (as far from its centre as before) joins the target's parked
// knives again there: a blade passing only there meets it as it would if every pose were
// worked out at every step.
TEST(PhysicsLifecycle, AKnifeMovedWithinItsTargetIsMetWhereItIsNow) {
    auto play = [](bool riders) {
        World w;
        auto ride = [&](PhysicsBodyPtr body) { return riding(std::move(body), riders); };
        auto hub = addNode(w.scene, "hub", {0, 0});
        std::vector<NodePtr> knives;
        for (Point at : {Point{-400, 0}, Point{0, 400}, Point{0, -400}})
            knives.push_back(addNode(hub, "knife" + std::to_string(knives.size()), at,
                                     ride(staticBody(PhysicsBody::rectangle({10, 30}), 2, 0))));
        // A blade nearby before the move, none while the knife moves, then one passing it.
        auto flyer = addNode(w.scene, "flyer", {400, -300});
        auto blade = addNode(flyer, "blade", {0, 0}, staticBody(PhysicsBody::polygon({{-6, 0}, {6, 0}, {0, 40}}), 4, 2));
        auto bladeBody = blade->physicsBody;
        return hitsOver(w, 60, [&](int f) {
            hub->zRotation = 0.001 * f;
            if (f == 5) blade->physicsBody = nullptr;
            if (f == 10) knives[1]->position = {400, 0};
            if (f == 20) blade->physicsBody = bladeBody;
            if (f >= 25) flyer->position.y += 14;
        });
    };
    const auto parked = play(true), worked = play(false);
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_EQ(parked[0].names, (std::set<std::string>{"blade", "knife1"}));
    EXPECT_EQ(parked, worked);
}

// A knife riding a fast-turning target goes straight from its pose at one step to the next,
// inside the arc its target turns it along (here by about 3.4 points at mid-step). A small body
// placed inside that arc, from clear of the knife's straight path through touching it to
// touching it on the arc too, meets the parked knife exactly as the worked-out one.
TEST(PhysicsLifecycle, ABodyInsideTheArcOfAParkedKnifeMeetsItAsIfItsPoseWereWorkedOut) {
    constexpr double kTurn = 0.3;  // radians a step
    constexpr int kMeetFrame = 6;  // the knife sweeps past the body at this step
    auto play = [](bool riders, double distance) {
        World w;
        auto hub = addNode(w.scene, "hub", {0, 0});
        addNode(hub, "knife", {300, 0}, riding(staticBody(PhysicsBody::rectangle({30, 10}), 2, 0), riders));
        const double middle = kTurn * (kMeetFrame - 0.5);
        addNode(w.scene, "body", Point{std::cos(middle), std::sin(middle)} * distance,
                staticBody(PhysicsBody::rectangle({4, 4}), 4, 2));
        return hitsOver(w, kMeetFrame + 2, [&](int f) { hub->zRotation = kTurn * f; });
    };
    expectParkedAsWorkedAtDistances(play, 277, 286);
}

// A blade riding a turning target comes to rest when the engine puts it to sleep (half a second
// without motion relative to the scene's frame of the engine: it has no velocity of its own),
// stays at rest while it rides, and wakes when told, to rest again half a second later.
TEST(PhysicsLifecycle, ARidingBladeRestsAndWakesAsTheEngineSays) {
    World w;
    auto hub = addNode(w.scene, "hub", {0, 200});
    auto knife = addNode(hub, "knife", {0, -100});
    auto blade = floatingBody(PhysicsBody::polygon({{-6, 0}, {6, 0}, {0, 40}}), 4, 2);
    addNode(knife, "blade", {0, 40}, blade);
    auto ride = [&](int frames, bool untilResting) {  // frames ridden, at most `frames`
        for (int f = 1; f <= frames; ++f) {
            hub->zRotation += 0.05;
            w.step();
            if (blade->isResting != !untilResting) return f;
        }
        return frames;
    };
    const int rests = ride(120, true);
    EXPECT_GE(rests, 30);
    EXPECT_LE(rests, 32);
    EXPECT_TRUE(blade->isResting);
    EXPECT_EQ(ride(60, false), 60) << "woke while riding";
    blade->isResting = false;
    w.step();
    EXPECT_FALSE(blade->isResting);
    EXPECT_EQ(ride(120, true), rests - 1);
    EXPECT_TRUE(blade->isResting);
}

// Without a delegate nothing is delivered, and a delegate that goes away is not called: each
// play starts a contact that a live delegate hears.
TEST(PhysicsLifecycle, ExpiredDelegateIsNotCalled) {
    struct Counter : PhysicsContactDelegate {
        int* calls;
        explicit Counter(int* c) : calls(c) {}
        void didBeginContact(const PhysicsContact&) override { ++*calls; }
    };
    World w;
    auto a = addNode(w.scene, "a", {0, 0}, staticBody(PhysicsBody::circle(10), 1, 1));
    auto b = addNode(w.scene, "b", {100, 0}, staticBody(PhysicsBody::circle(10), 1, 1));
    auto play = [&] {  // b leaves a, then touches it again
        b->position = {100, 0};
        w.step();
        b->position = {5, 0};
        w.step();
    };
    int calls = 0;
    auto live = std::make_shared<Counter>(&calls);
    w.physics.contactDelegate = live;
    play();
    ASSERT_EQ(calls, 1) << "a live delegate hears the contact";

    live.reset();  // the only owner goes: the world's reference expires
    play();
    EXPECT_EQ(calls, 1);
    w.physics.contactDelegate.reset();
    play();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w.physics.bodyCount(), 2u);
}

// --- A blade passing a knife parked on a fast-turning target ----------------------------------

// A target turning 0.3 radians a step carries three knives, one on a node of its own. A blade
// turning with the target flies fast along that knife's ring against its motion, past it in
// mid-step: seen from the knife going straight from one step's pose to the next, the blade's path
// bends towards it by about 10 points. At distances from the target's centre from clear of the
// knife, through grazing it on that bend, to crossing it, the blade meets the parked knife
// exactly as the worked-out one.
TEST(PhysicsLifecycle, ABladePassingAParkedKnifeMeetsItAsIfItsPoseWereWorkedOut) {
    constexpr double kTurn = 0.3;  // radians a step, the target's
    constexpr int kMeetFrame = 6;  // the blade passes the knife in this step
    auto play = [](bool riders, double distance) {
        World w;
        auto hub = addNode(w.scene, "hub", {0, 0});
        for (Point at : {Point{-300, 0}, Point{0, -300}})
            addNode(hub, "other", at, riding(staticBody(PhysicsBody::rectangle({10, 30}), 2, 0), riders));
        auto holder = addNode(hub, "holder", {300, 0});
        holder->zRotation = 0.5;
        addNode(holder, "knife", {0, 0}, riding(staticBody(PhysicsBody::rectangle({10, 30}), 2, 0), riders));
        auto blade = addNode(w.scene, "blade", {0, 0},
                             riding(staticBody(PhysicsBody::polygon({{-3, -20}, {3, -20}, {0, 20}}), 4, 2), riders));
        // Where the knife is at the middle of the meeting step, on its ring and along it.
        const double middle = kTurn * (kMeetFrame - 0.5);
        const Point out{std::cos(middle), std::sin(middle)}, along{-out.y, out.x};
        return hitsOver(w, kMeetFrame + 2, [&](int f) {
            hub->zRotation = kTurn * f;
            blade->position = out * distance - along * (40 * (f - (kMeetFrame - 0.5)));
            blade->zRotation = kTurn * f;
        });
    };
    expectParkedAsWorkedAtDistances(play, 265, 295);
}

// A body that met nothing (no masks) starts its first sweep where its last step left it: moved
// and turned by the engine, with its shape off its origin, and fast enough to be swept in
// sub-steps, it meets a bar crossed in that step at the frame and point of a body that had masks
// all along (ones nothing answers).
TEST(PhysicsLifecycle, ABodyThatMetNothingSweepsFromWhereItWas) {
    constexpr int kSwitch = 12;  // the step that gives it a contact test, and crosses the bar
    auto play = [](uint32_t testedBefore) {
        World w;
        addNode(w.scene, "bar", {0, 30 * kSwitch + 43}, staticBody(PhysicsBody::rectangle({600, 2}), 2, 0));
        auto body = floatingBody(PhysicsBody::rectangle({12, 4}, {30, 0}), 0, testedBefore);
        body->velocity = {180, 1800};
        body->angularVelocity = 4.2;
        body->linearDamping = body->angularDamping = 0;
        addNode(w.scene, "mover", {0, 0}, body)->zRotation = 1.1;
        return hitsOver(w, kSwitch + 2, [&](int f) {
            if (f == kSwitch) body->contactTestBitMask = 2;
        });
    };
    const auto fromNothing = play(0), fromTested = play(0x100);
    ASSERT_EQ(fromTested.size(), 1u);
    EXPECT_EQ(fromTested[0].frame, kSwitch);
    EXPECT_EQ(fromNothing, fromTested);
}

// --- Rounding far from the scene's origin ------------------------------------------------------

// Two small diamonds far from the scene's origin pass tip to tip, one moving half a point a step,
// the other 20 points a step the other way, their tips level in the middle of a step. At every
// offset across the one where the tips first touch, a quarter of the coordinates' rounding unit
// apart, the world meets them in the frame and at the point a world without shortcuts does.
TEST(PhysicsRounding, TipsThatJustTouchFarFromTheOriginMeetAsInAPlainWorld) {
    const Point at{-58536.994968711639, -79103.313483892372};
    auto play = [&](bool plain, double offset) {
        std::optional<physics::PlainWorlds> plainWorlds;
        if (plain) plainWorlds.emplace([] { return Backend::current().makeDynamics(); });
        World w;
        auto diamond = [](double r) { return PhysicsBody::polygon({{-r, 0}, {0, -r}, {r, 0}, {0, r}}); };
        auto slow = addNode(w.scene, "slow", at, staticBody(diamond(0.001), 1, 0));
        auto fast = addNode(w.scene, "fast", at, staticBody(diamond(0.1), 2, 1));
        return hitsOver(w, 8, [&](int f) {
            slow->position = at + Point{0.5 * f, 0};
            fast->position = at + Point{0.5 * 5.5 + 20 * (f - 5.5), -offset};
        });
    };
    const double unit = std::nextafter(-at.y, INFINITY) + at.y;
    int met = 0, plays = 0;
    for (int k = -300; k <= 300; ++k, ++plays) {
        const double offset = 0.101 + k * unit / 4;
        const auto plain = play(true, offset);
        EXPECT_EQ(play(false, offset), plain) << offset;
        met += plain.empty() ? 0 : 1;
    }
    EXPECT_GT(met, 0);
    EXPECT_LT(met, plays);
}

// --- Binding a body to its node -------------------------------------------------------------

// A body is bound to the node a step finds it on, also when that node took the memory of the
// node it was on before: a node not made by make_shared frees its memory when it goes, while
// the body's weak reference to it keeps only the reference count. Both ways for the body to
// leave the old node are covered: its slot cleared, or the node destroyed with the body on it.
TEST(PhysicsBinding, ABodyIsBoundToANewNodeInTheMemoryOfItsOldOne) {
    World w;
    auto body = staticBody(PhysicsBody::circle(10), 1, 0);
    for (const bool clearedFirst : {true, false}) {
        SCOPED_TRACE(clearedFirst ? "slot cleared" : "node destroyed with the body");
        NodePtr first(new Node);
        first->physicsBody = body;
        w.scene->addChild(first);
        w.step();
        ASSERT_EQ(body->node(), first);
        first->removeFromParent();
        if (clearedFirst) first->physicsBody = nullptr;
        first.reset();
        NodePtr second(new Node);  // in the first's memory here, though not under a sanitizer
        second->physicsBody = body;
        w.scene->addChild(second);
        w.step();
        EXPECT_EQ(body->node(), second);
        second->removeFromParent();
        second->physicsBody = nullptr;
    }
}
