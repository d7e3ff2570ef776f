// One frame of play on the busiest level file (most obstacles and knives), with 0, 20 and 60
// knives stuck around the turning target and a knife flying the throw path into the target over
// and over (the game ignores its hits): the view's step (actions, physics with its contacts,
// main queue) and the draw list.
//
// The minimal frame is the least work that gives the same picture and answers the same contact
// question: the same scene with every action and physics body removed (the target is turned
// directly to the angles the game's rotation gave it) and drawn the same way, plus the flying
// blade tested directly against the target's rim and each outline on the target, in the
// target's frame, with no scene graph and no broad phase. "ratio" is the game's frame time over
// the minimal frame's; "contacts_us" is the direct test alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMLevelFile.h"
#include "GameItem/ZMQueu.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/PhysicsGeometry.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/SpriteKit/View.h"
#include "Scene/ZMGameScene.h"
#include "Support/ScratchDataFolder.h"

namespace {

namespace physics = sk::physics;

// Frames of one throw: the flight, then one frame at the rim point.
constexpr int kFlightFrames = 6;
constexpr int kThrowFrames = kFlightFrames + 1;

// The level file with the most obstacles and knives.
const std::string& busiestLevel() {
    static const std::string name = [] {
        std::string best;
        size_t most = 0;
        for (const auto& candidate : ZMLevelFile::bundledNames()) {
            auto level = ZMLevelFile::load(candidate);
            if (!level) continue;
            const size_t weight = level->obstacles.size() + size_t(level->allKnifeCount());
            if (weight > most) {
                most = weight;
                best = candidate;
            }
        }
        return best;
    }();
    return name;
}

// Plays one level file as every level.
class FileLevelNode : public ZMGameNode {
public:
    void readLevelFile(int, bool) override {
        if (!ZMGameScene::current()) return;
        resetLevelGeometry();
        if (auto level = ZMLevelFile::load(busiestLevel())) buildLevel(*level);
    }
};

// The throw path in scene coordinates: from the front of the first queue to the rim point.
struct Throw {
    sk::Point start, end;
    double zRotation = 0;  // of the knife in flight

    sk::Point positionAt(size_t frame) const {
        const double ratio = std::min(double(frame % kThrowFrames) / kFlightFrames, 1.0);
        return start + (end - start) * ratio;
    }
    // Each throw is a new blade: it does not sweep back from the rim to the start.
    static bool startsThrow(size_t frame) { return frame % kThrowFrames == 0; }
};

struct Play {
    std::unique_ptr<sk::View> view;
    std::shared_ptr<ZMGameScene> scene;
    std::shared_ptr<ZMGameNode> node;
    Throw path;
    std::shared_ptr<ZMKnifeObstacle> flying;
    sk::PhysicsBodyPtr blades[2];  // taken in turns, one a throw
    size_t frame = 0;

    // One frame: the flying knife placed for it, the view's step and the draw list.
    size_t step() {
        if (Throw::startsThrow(frame) && blades[0]) {
            const size_t throwIndex = frame / kThrowFrames;
            flying->bladePhysicObject->physicsBody = blades[throwIndex % 2];
        }
        flying->position = path.positionAt(frame++);
        view->step();
        return view->drawList().items.size();
    }
};

// The busiest level grown in, with `stuck` knives spread around the target's rim and a knife
// whose blade flies the throw path. The game ignores the flying blade: its node is not the
// game's blade node, and its knife has no handle body.
Play startPlay(int stuck) {
    bench::useScratchDataFolder();
    sk::Random::shared().seed(1);  // the same obstacles every time
    Play play;
    play.view = std::make_unique<sk::View>(sk::Size(450, 800));
    play.scene = ZMGameScene::loadFromFile();
    play.scene->makeGameNode = [] { return ZMGameNode::create<FileLevelNode>(); };
    play.view->presentScene(play.scene);
    play.node = play.scene->gameNode;
    play.view->advance(0.5);
    auto& node = *play.node;
    for (int i = 0; i < stuck; ++i) {
        auto knife = makeKnifeObstacle(ZMKnifeType::normal);
        const double angle = 2 * M_PI * i / stuck;
        knife->position = sk::Point(std::cos(angle), std::sin(angle)) * node.extraCircleDistance;
        knife->zRotation = angle + M_PI / 2;
        knife->hasPunc = true;
        node.mainCircle->addChild(knife);
    }
    for (const auto& child : play.scene->children()) {
        auto queue = sk::nodeCast<ZMQueu>(child);
        if (!queue || !queue->angle) continue;
        const double radians = *queue->angle * M_PI / 180;
        const sk::Point direction(std::cos(radians), std::sin(radians));
        play.path.start = queue->position;
        if (auto front = queue->childNodeWithName("0")) play.path.start = queue->convertPointToNode(front->position, *play.scene);
        play.path.end = node.mainNode->position + direction * node.extraCircleDistance;
        play.path.zRotation = radians + M_PI / 2;
        break;
    }
    play.flying = makeKnifeObstacle(ZMKnifeType::normal);
    play.flying->bladePhysicObject->name = "FlyingBlade";
    play.blades[0] = play.flying->bladePhysicObject->physicsBody;
    play.blades[1] = makeKnifeObstacle(ZMKnifeType::normal)->bladePhysicObject->physicsBody;
    play.flying->mainPhysicObject->physicsBody = nullptr;
    play.flying->zRotation = play.path.zRotation;
    play.flying->position = play.path.start;
    play.scene->addChild(play.flying);
    play.view->step();
    return play;
}

// The target's angle after each of `frames` frames of the game's rotation.
std::vector<double> recordRotation(Play& play, int frames) {
    std::vector<double> angles;
    for (int i = 0; i < frames; ++i) {
        play.step();
        angles.push_back(play.node->mainCircle->zRotation);
    }
    return angles;
}

void stripTree(sk::Node& node) {
    node.removeAllActions();
    node.physicsBody = nullptr;
    for (const auto& child : node.children()) stripTree(*child);
}

// The flying blade against everything on the target that it tests for, all in the target's
// frame: no scene graph, no broad phase, each outline tested on its own.
class DirectContacts {
public:
    DirectContacts(const Play& play) {
        const auto& target = *play.node->mainCircle;
        const auto& blade = *play.flying->bladePhysicObject->physicsBody;
        bladePieces_ = blade.polygons();
        bladeReach_ = blade.boundingRadius();
        enclose(bladePieces_, {}, bladeCentre_, bladeRadius_);
        bladeTests_ = blade.contactTestBitMask;
        targetCentre_ = target.parent()->convertPointToNode(target.position, *play.scene);
        targetScale_ = target.xScale;
        collect(target, sk::Transform::identity(), true);
        path_ = play.path;
    }

    // The begin-contacts of one frame: the target turned from `from` to `to` radians.
    int step(size_t frame, double from, double to) {
        const bool fresh = Throw::startsThrow(frame);
        if (fresh) std::fill(touching_.begin(), touching_.end(), false);
        const sk::Point p1 = path_.positionAt(frame), p0 = fresh ? p1 : path_.positionAt(frame - 1);
        if (fresh) from = to;
        // The blade's origin in the target's frame at both ends, and how far its points travel there.
        const sk::Point q0 = inTarget(p0, from), q1 = inTarget(p1, to);
        const double turn = std::abs(physics::normalizedAngle(to - from));
        const double motion = (q1 - q0).length() + turn * bladeReach_ / targetScale_;
        const int steps = std::clamp(int(std::ceil(motion / 4)), 1, 64);
        int begun = 0;
        std::fill(touchingNow_.begin(), touchingNow_.end(), false);
        for (int k = 1; k <= steps; ++k) {
            const double t = double(k) / steps;
            const double angle = from + physics::normalizedAngle(to - from) * t;
            const sk::Point origin = inTarget(p0 + (p1 - p0) * t, angle);
            // The blade's rotation in the target's frame, and its scale there.
            const double turnIn = path_.zRotation - angle, cs = std::cos(turnIn) / targetScale_,
                         sn = std::sin(turnIn) / targetScale_;
            const sk::Transform place{cs, sn, -sn, cs, origin.x, origin.y};
            placed_.resize(bladePieces_.size());
            for (size_t i = 0; i < bladePieces_.size(); ++i) {
                placed_[i].resize(bladePieces_[i].size());
                for (size_t v = 0; v < bladePieces_[i].size(); ++v) placed_[i][v] = place.apply(bladePieces_[i][v]);
            }
            const sk::Point centre = place.apply(bladeCentre_);
            const double radius = bladeRadius_ / targetScale_;
            for (size_t o = 0; o < outlines_.size(); ++o) {
                const Outline& outline = outlines_[o];
                const sk::Point d = outline.centre - centre;
                const double reach = outline.radius + radius;
                if (d.x * d.x + d.y * d.y > reach * reach) continue;
                if (!touches(outline)) continue;
                if (k == steps) touchingNow_[o] = true;
                if (!touching_[o] && !begun_[o]) {
                    begun_[o] = true;
                    begun += contactPoint(outline) ? 1 : 0;
                }
            }
        }
        for (size_t o = 0; o < outlines_.size(); ++o) {
            touching_[o] = touchingNow_[o];
            begun_[o] = false;
        }
        return begun;
    }

private:
    struct Outline {
        std::vector<physics::Polygon> polygons;
        std::vector<physics::Circle> circles;
        sk::Point centre;
        double radius = 0;
    };

    sk::Point inTarget(sk::Point scene, double angle) const {
        const sk::Point d = scene - targetCentre_;
        const double cs = std::cos(angle), sn = std::sin(angle);
        return sk::Point(cs * d.x + sn * d.y, cs * d.y - sn * d.x) / targetScale_;
    }

    void collect(const sk::Node& node, const sk::Transform& toTarget, bool isTarget) {
        const sk::Transform t = isTarget ? toTarget : toTarget * node.localTransform();
        if (const auto& body = node.physicsBody; body && (body->categoryBitMask & bladeTests_) != 0) {
            Outline outline;
            for (const auto& p : body->polygons()) {
                physics::Polygon q;
                for (auto v : p) q.push_back(t.apply(v));
                if (t.a * t.d - t.b * t.c < 0) std::reverse(q.begin(), q.end());
                outline.polygons.push_back(std::move(q));
            }
            const double scale = std::sqrt(std::abs(t.a * t.d - t.b * t.c));
            for (const auto& c : body->circles()) outline.circles.push_back({t.apply(c.center), c.radius * scale});
            enclose(outline.polygons, outline.circles, outline.centre, outline.radius);
            outlines_.push_back(std::move(outline));
        }
        for (const auto& child : node.children()) collect(*child, t, false);
        touching_.assign(outlines_.size(), false);
        touchingNow_.assign(outlines_.size(), false);
        begun_.assign(outlines_.size(), false);
    }

    // A circle around the shapes: the middle of their box, and the farthest point from it.
    static void enclose(const std::vector<physics::Polygon>& polygons, const std::vector<physics::Circle>& circles,
                        sk::Point& centre, double& radius) {
        double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
        auto add = [&](sk::Point p, double r) {
            minX = std::min(minX, p.x - r);
            maxX = std::max(maxX, p.x + r);
            minY = std::min(minY, p.y - r);
            maxY = std::max(maxY, p.y + r);
        };
        for (const auto& p : polygons)
            for (auto v : p) add(v, 0);
        for (const auto& c : circles) add(c.center, c.radius);
        centre = {(minX + maxX) / 2, (minY + maxY) / 2};
        radius = 0;
        for (const auto& p : polygons)
            for (auto v : p) radius = std::max(radius, (v - centre).length());
        for (const auto& c : circles) radius = std::max(radius, (c.center - centre).length() + c.radius);
    }

    bool touches(const Outline& outline) const {
        for (const auto& piece : placed_) {
            for (const auto& p : outline.polygons)
                if (physics::overlaps(piece, p)) return true;
            for (const auto& c : outline.circles)
                if (physics::overlaps(c, piece)) return true;
        }
        return false;
    }

    // Where a contact that begins is reported: the middle of the overlapping pieces.
    std::optional<sk::Point> contactPoint(const Outline& outline) const {
        sk::Point sum;
        int count = 0;
        auto add = [&](std::optional<sk::Point> p) {
            if (p) {
                sum += *p;
                ++count;
            }
        };
        for (const auto& piece : placed_) {
            for (const auto& p : outline.polygons) add(physics::overlap(piece, p));
            for (const auto& c : outline.circles) add(physics::overlap(c, piece));
        }
        if (count == 0) return std::nullopt;
        return sum / double(count);
    }

    std::vector<physics::Polygon> bladePieces_, placed_;
    double bladeReach_ = 0, bladeRadius_ = 0;
    sk::Point bladeCentre_;
    uint32_t bladeTests_ = 0;
    sk::Point targetCentre_;
    double targetScale_ = 1;
    Throw path_;
    std::vector<Outline> outlines_;
    std::vector<bool> touching_, touchingNow_, begun_;
};

// The same scene with nothing but drawing to do, and the direct contact test.
struct Minimal {
    Play play;
    std::vector<double> angles;
    DirectContacts contacts;
    size_t frame = 0;
    double contactSeconds = 0;

    Minimal(int stuck, std::vector<double> rotation) : play(startPlay(stuck)), angles(std::move(rotation)), contacts(play) {
        stripTree(*play.scene);
        play.blades[0] = play.blades[1] = nullptr;
    }
    size_t step() {
        const double from = angles[(frame + angles.size() - 1) % angles.size()], to = angles[frame % angles.size()];
        const auto start = std::chrono::steady_clock::now();
        const int begun = contacts.step(play.frame, frame == 0 ? to : from, to);
        contactSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frame;
        play.node->mainCircle->zRotation = to;
        return play.step() + size_t(begun);
    }
};

void addCounters(benchmark::State& state, const Play& play) {
    state.counters["nodes"] = [&] {
        int count = 0;
        play.scene->enumerateChildNodes("//*", [&](const sk::NodePtr&, bool&) { ++count; });
        return double(count);
    }();
    state.counters["draw_items"] = double(play.view->drawList().items.size());
}

double minimalFrameSeconds(Minimal& minimal, int frames) {
    const auto start = std::chrono::steady_clock::now();
    size_t items = 0;
    for (int i = 0; i < frames; ++i) items += minimal.step();
    benchmark::DoNotOptimize(items);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_GameFrame(benchmark::State& state) {
    const int stuck = int(state.range(0));
    Play play = startPlay(stuck);
    std::vector<double> rotation;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(play.step());
        rotation.push_back(play.node->mainCircle->zRotation);
    }
    const double game =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(rotation.size());
    addCounters(state, play);
    state.counters["bodies"] = double(play.scene->physicsWorld->bodyCount());
    state.SetLabel(busiestLevel());
    play.view->presentScene(nullptr);

    // The minimal frame over the same rotation, in the same run.
    const int frames = std::max(int(rotation.size()), 300);
    Minimal minimal(stuck, std::move(rotation));
    const double least = minimalFrameSeconds(minimal, frames);
    state.counters["minimal_us"] = least * 1e6;
    state.counters["contacts_us"] = minimal.contactSeconds / frames * 1e6;
    state.counters["ratio"] = game / least;
    minimal.play.view->presentScene(nullptr);
}

void BM_MinimalFrame(benchmark::State& state) {
    const int stuck = int(state.range(0));
    std::vector<double> rotation;
    {
        Play game = startPlay(stuck);
        rotation = recordRotation(game, 700);
        game.view->presentScene(nullptr);
    }
    Minimal minimal(stuck, std::move(rotation));
    for (auto _ : state) benchmark::DoNotOptimize(minimal.step());
    addCounters(state, minimal.play);
    state.counters["contacts_us"] = minimal.contactSeconds / double(minimal.frame) * 1e6;
    minimal.play.view->presentScene(nullptr);
}

} // namespace

BENCHMARK(BM_GameFrame)->Arg(0)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinimalFrame)->Arg(0)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);
