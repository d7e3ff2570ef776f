#include "Autoplayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "DriveGameNode.h"
#include "GameItem/Obstacle/ZMEggObstacle.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMQueu.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/View.h"
#include "Scene/ZMGameScene.h"

namespace drive {
namespace {

constexpr double kStep = sk::View::kStep;
// Where the autoplayer taps: open play field, no popup is shown while it taps.
constexpr sk::Point kTapPoint{0, -120};
// Longest distance (points) the blade or a blocker 250 points out moves between two checks.
constexpr double kSweepStep = 5;
constexpr double kBlockerRadius = 250;
// Points: far more than the rounding of a turned point a few hundred points out.
constexpr double kRounding = 1e-6;

struct Interval {
    double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
    void add(double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool overlaps(const Interval& o) const { return lo <= o.hi && o.lo <= hi; }
};

// Separating axes of a convex polygon and an axis-aligned box, both in (along, across) space.
bool polygonMeetsBox(const std::vector<sk::Point>& poly, const Interval& along, const Interval& across) {
    Interval pa, pc;
    for (const auto& p : poly) {
        pa.add(p.x);
        pc.add(p.y);
    }
    if (!pa.overlaps(along) || !pc.overlaps(across)) return false;
    const sk::Point corners[4] = {{along.lo, across.lo}, {along.hi, across.lo}, {along.lo, across.hi}, {along.hi, across.hi}};
    for (size_t i = 0; i < poly.size(); ++i) {
        const sk::Point a = poly[i], b = poly[(i + 1) % poly.size()];
        const sk::Point normal{a.y - b.y, b.x - a.x};
        Interval polyRange, boxRange;
        for (const auto& p : poly) polyRange.add(p.x * normal.x + p.y * normal.y);
        for (const auto& c : corners) boxRange.add(c.x * normal.x + c.y * normal.y);
        if (!polyRange.overlaps(boxRange)) return false;
    }
    return true;
}

bool isChestnut(const sk::Node* node, const sk::Node* target) {
    for (; node && node != target; node = node->parent())
        if (dynamic_cast<const ZMEggObstacle*>(node)) return true;
    return false;
}

// A thrown knife still on its way to its rim point: it can be knocked off until its flight ends.
bool knifeInFlight(const sk::Node& node) {
    for (const auto& child : node.children()) {
        if (child->name != ZMQueu::thrownKnifeName) continue;  // what isInFlight asks first, without a cast
        auto knife = sk::nodeCast<ZMObstacle>(child);
        if (knife && ZMGameScene::isInFlight(*knife)) return true;
    }
    return false;
}

// Node::sceneTransform() to the bit (the same products in the same order) for nodes in the
// subtree of `top`, with the local transforms of `top` and the nodes above it worked out once.
class SceneTransforms {
public:
    explicit SceneTransforms(const sk::Node& top) {
        for (const sk::Node* n = &top; n->parent(); n = n->parent()) above_.emplace_back(n, n->localTransform());
    }
    sk::Transform of(const sk::Node& node) const {
        if (!node.parent()) return sk::Transform::identity();
        sk::Transform t = node.localTransform();
        for (const sk::Node* p = node.parent(); p->parent(); p = p->parent()) t = localOf(*p) * t;
        return t;
    }

private:
    sk::Transform localOf(const sk::Node& n) const {
        for (const auto& [node, local] : above_)
            if (node == &n) return local;
        return n.localTransform();
    }
    std::vector<std::pair<const sk::Node*, sk::Transform>> above_;
};

} // namespace

Autoplayer::Result Autoplayer::play(sk::View& view, double seconds, int levels, const std::function<void()>& eachFrame) {
    result_ = Result();
    Result& result = result_;
    const double start = view.currentTime();
    int completedAtStart = -1;
    while (view.currentTime() - start + 1e-9 < seconds) {
        auto scene = ZMGameScene::current();
        auto node = scene ? scene->gameNode : nullptr;
        auto* run = dynamic_cast<DriveRun*>(node.get());
        if (run) {
            if (completedAtStart < 0) completedAtStart = run->levelsCompleted;
            result.levelsCompleted = run->levelsCompleted - completedAtStart;
            if (node->isGameOver) {
                result.gameOver = true;
                break;
            }
            if (levels > 0 && result.levelsCompleted >= levels) break;
            if (shouldTap(*scene, *node, *run)) {
                view.touchDownAtScene(kTapPoint);
                view.touchUpAtScene(kTapPoint);
                ++result.taps;
            }
        }
        view.step();
        if (eachFrame) eachFrame();
    }
    if (auto scene = ZMGameScene::current())
        if (auto* run = dynamic_cast<DriveRun*>(scene->gameNode.get())) {
            if (completedAtStart >= 0) result.levelsCompleted = run->levelsCompleted - completedAtStart;
            result.gameOver = scene->gameNode->isGameOver;
        }
    result.seconds = view.currentTime() - start;
    return result;
}

bool Autoplayer::readyToThrow(ZMGameScene& scene, ZMGameNode& node) const {
    if (!node.gameStarted || node.isGameOver || node.isPause || !node.mainCircle || !node.mainNode) return false;
    if (scene.levelNode && !scene.levelNode->hidden) return false;
    return !knifeInFlight(scene) && !knifeInFlight(*node.mainCircle);
}

bool Autoplayer::shouldTap(ZMGameScene& scene, ZMGameNode& node, DriveRun& run) {
    if (!readyToThrow(scene, node)) return false;
    followTarget(*node.mainCircle, node);
    const int frame = int(std::lround(*run.targetClock / kStep));
    const auto& blockers = blockersOf(*node.mainCircle, node.extraCircleDistance);
    bool anyThrow = false, free = true;
    long samples = 0;
    for (const auto& child : scene.children()) {
        auto queue = sk::nodeCast<ZMQueu>(child);
        if (!queue || queue->children().empty() || !queue->angle) continue;
        if (!landsFree(*queue, node, blockers, frame, samples)) {
            free = false;
            break;
        }
        anyThrow = true;
    }
    result_.mostSweepSamples = std::max(result_.mostSweepSamples, samples);
    return free && anyThrow;
}

void Autoplayer::followTarget(const sk::SpriteNode& target, ZMGameNode& node) {
    auto rotation = target.actionForKey(node.mainCircleActionKey);
    if (&target == target_ && rotation == rotation_) return;
    target_ = &target;
    rotation_ = rotation;
    angles_.assign(1, 0.0);
    probe_ = sk::Node::create();
    if (rotation_) probe_->runAction(rotation_);
}

double Autoplayer::rotationAt(int frame) {
    if (!rotation_) return 0;
    while (int(angles_.size()) <= frame) {
        probe_->updateActions(kStep);
        angles_.push_back(probe_->zRotation);
    }
    return angles_[size_t(std::max(frame, 0))];
}

const std::vector<Autoplayer::Piece>& Autoplayer::blockersOf(const sk::SpriteNode& target, double rimDistance) {
    // The pieces of the last call are filled again: their points keep their room.
    std::vector<Piece>& pieces = blockers_;
    size_t count = 0;
    std::vector<const sk::Node*>& walk = walk_;
    const SceneTransforms scene(target);
    for (const auto& child : target.children()) {
        // A knife stands at its rim point: a pinned knife still moving there is taken as arrived.
        sk::Transform place = child->localTransform();
        if (auto knife = sk::nodeCast<ZMKnifeObstacle>(child)) {
            const double a = knife->zRotation - M_PI / 2, r = rimDistance + knife->bonusDistance;
            place = sk::Transform::make({std::cos(a) * r, std::sin(a) * r}, knife->zRotation, knife->xScale, knife->yScale);
        }
        const sk::Transform fromChild = place * scene.of(*child).inverted();
        auto collect = [&](const sk::Node& node) {
            const auto& body = node.physicsBody;
            if (!body || !(body->categoryBitMask & ZMGameConstant::obstacleCategory)) return;
            if (isChestnut(&node, &target)) return;
            const sk::Transform t = fromChild * scene.of(node);
            auto add = [&](const auto& points) {
                if (count == pieces.size()) pieces.emplace_back();
                Piece& piece = pieces[count++];
                piece.points.assign(points.begin(), points.end());
                piece.reach = 0;
                Interval x, y;
                for (auto& p : piece.points) {
                    p = t.apply(p);
                    piece.reach = std::max(piece.reach, p.length());
                    x.add(p.x);
                    y.add(p.y);
                }
                piece.centre = {(x.lo + x.hi) / 2, (y.lo + y.hi) / 2};
                double most = 0;
                for (const auto& p : piece.points) {
                    const sk::Point d = p - piece.centre;
                    most = std::max(most, d.x * d.x + d.y * d.y);
                }
                piece.radius = std::sqrt(most);
            };
            for (const auto& polygon : body->polygons()) add(polygon);
            for (const auto& circle : body->circles()) {
                const double r = circle.radius;
                const sk::Point c = circle.center;
                add(std::array<sk::Point, 4>{{{c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}}});
            }
        };
        // Every node of the child's subtree (the order does not change a decision).
        walk.assign(1, child.get());
        while (!walk.empty()) {
            const sk::Node* node = walk.back();
            walk.pop_back();
            collect(*node);
            for (const auto& kid : node->children()) walk.push_back(kid.get());
        }
    }
    pieces.resize(count);
    return pieces;
}

bool Autoplayer::landsFree(const ZMQueu& queue, ZMGameNode& node, const std::vector<Piece>& blockers, int frame,
                           long& samples) {
    auto knife = sk::nodeCast<ZMObstacle>(queue.childNodeWithName("0"));
    if (!knife || !knife->bladePhysicObject || !knife->bladePhysicObject->physicsBody) return false;
    // The blade in the knife's space: x is across the flight, y points at the target's centre.
    Interval across, inward;
    const sk::Transform bladeToKnife = knife->bladePhysicObject->localTransform();
    for (const auto& polygon : knife->bladePhysicObject->physicsBody->polygons())
        for (const auto& p : polygon) {
            const sk::Point q = bladeToKnife.apply(p);
            across.add(q.x);
            inward.add(q.y);
        }
    if (across.lo > across.hi) return false;
    across.lo -= margin;
    across.hi += margin;

    const double theta = *queue.angle * M_PI / 180;
    const sk::Point out{std::cos(theta), std::sin(theta)}, side{-std::sin(theta), std::cos(theta)};
    const sk::Point centre = node.mainNode->position;
    auto scene = ZMGameScene::current();
    const sk::Point knifeAt = scene ? knife->parent()->convertPointToNode(knife->position, *scene) : knife->position;
    const double from = (knifeAt.x - centre.x) * out.x + (knifeAt.y - centre.y) * out.y;
    const double to = node.extraCircleDistance + knife->bonusDistance;
    const int flightFrames = std::max(1, int(std::lround(ZMQueu::flightDuration / kStep)));

    const double angleNow = node.mainCircle->zRotation;
    const double baseRotation = rotationAt(frame);
    auto angleAfter = [&](int frames) { return angleNow + rotationAt(frame + frames) - baseRotation; };

    // Once the blade reaches the target the knife is pinned: it turns with the target and only
    // its way in remains, but it can still be knocked off until its flight ends.
    std::optional<double> pinnedAngle;
    std::vector<sk::Point> turned;
    for (int j = 1; j <= flightFrames; ++j) {
        const double r0 = from + (to - from) * (j - 1) / flightFrames, r1 = from + (to - from) * double(j) / flightFrames;
        const double a0 = pinnedAngle ? *pinnedAngle : angleAfter(j - 1), a1 = pinnedAngle ? *pinnedAngle : angleAfter(j);
        // A target that turns a whole turn or more in a frame sweeps every angle: one turn is
        // enough, and bounds the samples however fast it turns.
        const double turn = std::abs(a1 - a0) >= 2 * M_PI ? std::copysign(2 * M_PI, a1 - a0) : a1 - a0;
        const double travel = std::max(std::abs(r1 - r0), std::abs(turn) * kBlockerRadius);
        const int steps = std::max(2, int(std::ceil(travel / kSweepStep)));
        for (int k = 0; k <= steps; ++k) {
            const double s = double(k) / steps;
            const double r = r0 + (r1 - r0) * s, a = a0 + turn * s;
            ++samples;
            const Interval along{r - inward.hi - margin, r - inward.lo + margin};
            const double cs = std::cos(a), sn = std::sin(a);
            for (const auto& piece : blockers) {
                if (piece.reach < along.lo) continue;
                // Its circle clear of the box by more than rounding: the polygon is too.
                const sk::Point c{piece.centre.x * cs - piece.centre.y * sn, piece.centre.x * sn + piece.centre.y * cs};
                const double u = c.x * out.x + c.y * out.y, v = c.x * side.x + c.y * side.y;
                const double reach = piece.radius + kRounding;
                if (u + reach < along.lo || along.hi < u - reach || v + reach < across.lo || across.hi < v - reach) continue;
                turned.clear();
                for (const auto& p : piece.points) {
                    const sk::Point q{p.x * cs - p.y * sn, p.x * sn + p.y * cs};
                    turned.push_back({q.x * out.x + q.y * out.y, q.x * side.x + q.y * side.y});
                }
                if (polygonMeetsBox(turned, along, across)) return false;
            }
        }
        if (!pinnedAngle && r1 - inward.hi <= node.mainCircleRadius) pinnedAngle = a1;
    }
    return true;
}

} // namespace drive
