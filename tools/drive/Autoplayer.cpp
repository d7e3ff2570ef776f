#include "Autoplayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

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
// Radians: far more than the rounding of a target's angle below kLargestAngle.
constexpr double kAngleRounding = 1e-9;
constexpr double kLargestAngle = 1e4;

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

// The same object: `seen` and `now` share their owner and point alike (the weak owner keeps a
// freed object's control block from being taken by a new one).
template <class T, class W, class U>
bool sameObject(const T* seen, const std::weak_ptr<W>& seenOwner, const std::shared_ptr<U>& now) {
    return seen == now.get() && !seenOwner.owner_before(now) && !now.owner_before(seenOwner);
}

} // namespace

Autoplayer::Result Autoplayer::play(sk::View& view, double seconds, int levels, const std::function<void()>& eachFrame) {
    result_ = Result();
    Result& result = result_;
    const double start = view.currentTime();
    int completedAtStart = -1;
    while (view.currentTime() - start + 1e-9 < seconds) {
        auto scene = ZMGameScene::current();
        auto node = scene ? scene->gameNode : nullptr;
        if (auto* run = runOf(node)) {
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

std::string Autoplayer::whyNotPlayable(const ZMGameScene& scene) {
    if (!scene.gameNode) return "no run is being played (use 'run')";
    if (!dynamic_cast<const DriveRun*>(scene.gameNode.get()))
        return "the run shown was not started through the driver's game node, so it cannot be followed";
    return "";
}

DriveRun* Autoplayer::runOf(const std::shared_ptr<ZMGameNode>& node) {
    if (!node) return nullptr;
    if (sameObject(runNode_, runOwner_, node)) return run_;
    runNode_ = node.get();
    runOwner_ = node;
    run_ = dynamic_cast<DriveRun*>(node.get());
    return run_;
}

// A thrown knife still on its way to its rim point: it can be knocked off until its flight ends.
bool Autoplayer::knifeInFlight(const sk::Node& node) {
    for (const auto& child : node.children()) {
        // What isInFlight asks first, without a cast: a knife at rest has no actions.
        if (std::string_view(child->name) != ZMQueu::thrownKnifeName || !child->hasActions()) continue;
        const auto* knife = asObstacle_(child.get());
        if (knife && ZMGameScene::isInFlight(*knife)) return true;
    }
    return false;
}

bool Autoplayer::readyToThrow(ZMGameScene& scene, ZMGameNode& node) {
    if (!node.gameStarted || node.isGameOver || node.isPause || !node.mainCircle || !node.mainNode) return false;
    if (scene.levelNode && !scene.levelNode->hidden) return false;
    return !knifeInFlight(scene) && !knifeInFlight(*node.mainCircle);
}

bool Autoplayer::shouldTap(ZMGameScene& scene, ZMGameNode& node, DriveRun& run) {
    if (!readyToThrow(scene, node)) return false;
    followTarget(*node.mainCircle, node);
    const int frame = int(std::lround(*run.targetClock / kStep));
    const std::vector<const Piece*>* blockers = nullptr;  // made for the first queue that throws
    bool anyThrow = false, free = true;
    long samples = 0;
    for (const auto& child : scene.children()) {
        const auto* queue = asQueue_(child.get());
        if (!queue || queue->children().empty() || !queue->angle) continue;
        if (!blockers) blockers = &blockersOf(*node.mainCircle, node.extraCircleDistance);
        if (!landsFree(*queue, node, *blockers, frame, samples)) {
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

bool Autoplayer::groupKept(Group& group, const sk::NodePtr& child, const ZMKnifeObstacle* rimKnife) {
    size_t count = 0;
    bool kept = true;
    see(group, count, kept, child, rimKnife);
    if (count != group.seen.size()) kept = false;
    group.seen.resize(count);
    return kept;
}

void Autoplayer::see(Group& group, size_t& count, bool& kept, const sk::NodePtr& node, const ZMKnifeObstacle* rimKnife) {
    // A knife standing at its rim point: its position is not read, its bonus distance is.
    const std::shared_ptr<sk::PhysicsBody>& body = node->physicsBody;
    const uint32_t category = body ? body->categoryBitMask : 0;
    const sk::Point position = rimKnife ? sk::Point() : node->position;
    const double bonusDistance = rimKnife ? rimKnife->bonusDistance : 0;
    const auto& kids = node->children();
    if (count == group.seen.size()) {
        group.seen.emplace_back();
        kept = false;
    }
    Seen& seen = group.seen[count++];
    // Compared before anything is copied: the owners are copied only on a change.
    if (!(kept && sameObject(seen.node, seen.owner, node) && sameObject(seen.body, seen.bodyOwner, body) &&
          seen.category == category && seen.position == position && seen.zRotation == node->zRotation &&
          seen.xScale == node->xScale && seen.yScale == node->yScale && seen.bonusDistance == bonusDistance &&
          seen.kids == kids.size())) {
        kept = false;
        seen = {node.get(), node, body.get(), body, category, position, node->zRotation, node->xScale, node->yScale,
                bonusDistance, kids.size()};
    }
    for (const auto& kid : kids) see(group, count, kept, kid, nullptr);
}

const std::vector<const Autoplayer::Piece*>& Autoplayer::blockersOf(const sk::SpriteNode& target, double rimDistance) {
    const auto& children = target.children();
    const bool sameRim = rimDistance == seenRim_;
    bool kept = sameRim && groups_.size() == children.size();
    seenRim_ = rimDistance;
    groups_.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const sk::NodePtr& child = children[i];
        const auto* knife = asKnife_(child.get());
        Group& group = groups_[i];
        if (groupKept(group, child, knife) && sameRim) continue;
        kept = false;
        // A knife stands at its rim point: a pinned knife still moving there is taken as arrived.
        sk::Transform place = child->localTransform();
        if (knife) {
            const double a = knife->zRotation - M_PI / 2, r = rimDistance + knife->bonusDistance;
            place = sk::Transform::make({std::cos(a) * r, std::sin(a) * r}, knife->zRotation, knife->xScale, knife->yScale);
        }
        group.pieces.clear();
        addPieces(group.pieces, *child, place);
    }
    if (kept) return blockers_;
    blockers_.clear();
    for (const auto& group : groups_)
        for (const auto& piece : group.pieces) blockers_.push_back(&piece);
    // A reach that is not a number is never passed over: it sorts first.
    auto key = [](const Piece* p) { return std::isnan(p->reach) ? std::numeric_limits<double>::infinity() : p->reach; };
    std::sort(blockers_.begin(), blockers_.end(), [&](const Piece* a, const Piece* b) { return key(a) > key(b); });
    return blockers_;
}

void Autoplayer::addPieces(std::vector<Piece>& pieces, const sk::Node& node, const sk::Transform& toTarget) {
    // Nothing in a chestnut blocks: a blade may hit it.
    if (asChestnut_(&node)) return;
    const auto& body = node.physicsBody;
    auto add = [&](const auto& points) {
        Piece& piece = pieces.emplace_back();
        piece.points.assign(points.begin(), points.end());
        Interval x, y;
        for (auto& p : piece.points) {
            p = toTarget.apply(p);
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
        piece.centreDistance = piece.centre.length();
        piece.centreAngle = std::atan2(piece.centre.y, piece.centre.x);
    };
    if (body && (body->categoryBitMask & ZMGameConstant::obstacleCategory)) {
        for (const auto& polygon : body->polygons()) add(polygon);
        for (const auto& circle : body->circles()) {
            const double r = circle.radius;
            const sk::Point c = circle.center;
            add(std::array<sk::Point, 4>{{{c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}}});
        }
    }
    for (const auto& kid : node.children()) addPieces(pieces, *kid, toTarget * kid->localTransform());
}

bool Autoplayer::landsFree(const ZMQueu& queue, ZMGameNode& node, const std::vector<const Piece*>& blockers, int frame,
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
    spans_.clear();
    for (int j = 1; j <= flightFrames; ++j) {
        const double r0 = from + (to - from) * (j - 1) / flightFrames, r1 = from + (to - from) * double(j) / flightFrames;
        const double a0 = pinnedAngle ? *pinnedAngle : angleAfter(j - 1), a1 = pinnedAngle ? *pinnedAngle : angleAfter(j);
        // A target that turns a whole turn or more in a frame sweeps every angle: one turn is
        // enough, and bounds the samples however fast it turns.
        const double turn = std::abs(a1 - a0) >= 2 * M_PI ? std::copysign(2 * M_PI, a1 - a0) : a1 - a0;
        spans_.push_back({r0, r1, a0, turn});
        if (!pinnedAngle && r1 - inward.hi <= node.mainCircleRadius) pinnedAngle = a1;
    }
    // Pieces come farthest reaching first: past one short of the blade, all are.
    const double mostReach = blockers.empty() ? -std::numeric_limits<double>::infinity() : blockers.front()->reach;
    const std::vector<const Piece*>& near = nearBlade(blockers, spans_, theta, inward.hi + margin, mostReach,
                                                     std::max(std::abs(across.lo), std::abs(across.hi)));
    const double mostReachNear = near.empty() ? -std::numeric_limits<double>::infinity() : near.front()->reach;
    std::vector<sk::Point>& turned = turned_;
    for (const auto& [r0, r1, a0, turn] : spans_) {
        const double travel = std::max(std::abs(r1 - r0), std::abs(turn) * kBlockerRadius);
        const int steps = std::max(2, int(std::ceil(travel / kSweepStep)));
        for (int k = 0; k <= steps; ++k) {
            const double s = double(k) / steps;
            const double r = r0 + (r1 - r0) * s, a = a0 + turn * s;
            ++samples;
            const Interval along{r - inward.hi - margin, r - inward.lo + margin};
            if (mostReachNear < along.lo) continue;
            const double cs = std::cos(a), sn = std::sin(a);
            // The blade's axes turned back into the target's space, for the circles only: the
            // rounding that differs from turning each centre is far below kRounding.
            const sk::Point outBack{out.x * cs + out.y * sn, out.y * cs - out.x * sn};
            const sk::Point sideBack{side.x * cs + side.y * sn, side.y * cs - side.x * sn};
            for (const Piece* blocker : near) {
                const Piece& piece = *blocker;
                if (piece.reach < along.lo) break;
                // Its circle clear of the box by more than rounding: the polygon is too.
                const double reach = piece.radius + kRounding;
                const double v = piece.centre.x * sideBack.x + piece.centre.y * sideBack.y;
                if (v + reach < across.lo || across.hi < v - reach) continue;
                const double u = piece.centre.x * outBack.x + piece.centre.y * outBack.y;
                if (u + reach < along.lo || along.hi < u - reach) continue;
                turned.clear();
                for (const auto& p : piece.points) {
                    const sk::Point q{p.x * cs - p.y * sn, p.x * sn + p.y * cs};
                    turned.push_back({q.x * out.x + q.y * out.y, q.x * side.x + q.y * side.y});
                }
                if (polygonMeetsBox(turned, along, across)) return false;
            }
        }
    }
    return true;
}

const std::vector<const Autoplayer::Piece*>& Autoplayer::nearBlade(const std::vector<const Piece*>& blockers,
                                                                   const std::vector<Span>& spans, double theta,
                                                                   double inward, double mostReach, double halfWidth) {
    // The target's angles over the spans within reach of a piece (rounding aside).
    Interval turns;
    for (const auto& span : spans)
        if (std::min(span.r0, span.r1) - inward <= mostReach + kRounding) {
            turns.add(span.a0);
            turns.add(span.a0 + span.turn);
        }
    near_.clear();
    // Every piece where the angles are too wide, too large to keep their rounding small, or none.
    if (!(turns.hi - turns.lo < M_PI / 2 && std::abs(turns.lo) < kLargestAngle && std::abs(turns.hi) < kLargestAngle)) {
        near_ = blockers;
        return near_;
    }
    // The blade lies along the line through the centre at `line` (+- `wedge`) in the target's
    // space. A centre at distance d and angle x off that line, modulo a half turn, is
    // d sin |x| >= d |x| 2 / pi from it; the sweep passes over a circle farther than its radius
    // and the blade's half width (with room for rounding).
    const double line = theta - (turns.lo + turns.hi) / 2, wedge = (turns.hi - turns.lo) / 2 + kAngleRounding;
    for (const Piece* piece : blockers) {
        // x less the nearest whole number of half turns, counted in an integer.
        const double x = piece->centreAngle - line;
        if (!(std::abs(x) < kLargestAngle * 1e3)) {
            near_.push_back(piece);
            continue;
        }
        const double halfTurns = double(int64_t(x / M_PI + (x < 0 ? -0.5 : 0.5)));
        const double off = std::max(0.0, std::abs(x - M_PI * halfTurns) - wedge);
        if (!(piece->centreDistance * off * (2 / M_PI) > piece->radius + halfWidth + 2 * kRounding)) near_.push_back(piece);
    }
    return near_;
}

} // namespace drive
