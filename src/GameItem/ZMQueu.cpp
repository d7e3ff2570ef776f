#include "GameItem/ZMQueu.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "Extension/KindTest.h"
#include "Extension/MathHelpers.h"
#include "Extension/ParticleSystem.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMRunScene.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Scene.h"

namespace {

// Place in the row from a queued knife's name; none for a name that is not a decimal integer.
std::optional<int> placeOf(const std::string& name) {
    int place = 0;
    auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), place);
    if (ec != std::errc() || ptr != name.data() + name.size()) return std::nullopt;
    return place;
}

// The rim point of a knife pinned in the target, in the target's space: on the ray the knife
// points along, extraCircleDistance + bonusDistance from the centre.
sk::Point rimPoint(const ZMObstacle& knife, double extraCircleDistance) {
    double direction = knife.zRotation - std::numbers::pi / 2;
    double distance = extraCircleDistance + knife.bonusDistance;
    return {std::cos(direction) * distance, std::sin(direction) * distance};
}

// A skin the player owns: a random one when "use all" is on, else the current knife.
ZMKnifeType chooseSkin() {
    auto& userData = ZMUserData::shared();
    if (!ZMUserSetting::shared().useAll()) return userData.currentKnife();
    if (userData.knifeArr().empty()) return ZMKnifeType::normal;
    int count = ZMKnifeType::caseCount();
    while (true) {
        ZMKnifeType skin = ZMKnifeType::initRawValue(randomInt(0, count - 1)).value_or(ZMKnifeType::normal);
        if (userData.hasKnife(skin)) return skin;
    }
}

// Points by which a waiting knife moved off screen clears the edge, against rounding.
constexpr double kOffscreenMargin = 1;

double dot(sk::Point a, sk::Point b) { return a.x * b.x + a.y * b.y; }

// The open interval of t over which the convex quadrilateral `shape`, moved by t·`direction`,
// overlaps `area` (separating axes: the area's two and the shape's edge directions `u`, `v`).
// Empty when first >= second.
std::pair<double, double> overlapInterval(const std::array<sk::Point, 4>& shape, sk::Point direction, sk::Rect area,
                                          sk::Point u, sk::Point v) {
    const std::array<sk::Point, 4> box{sk::Point(area.minX(), area.minY()), sk::Point(area.maxX(), area.minY()),
                                       sk::Point(area.minX(), area.maxY()), sk::Point(area.maxX(), area.maxY())};
    double first = -std::numeric_limits<double>::infinity();
    double second = std::numeric_limits<double>::infinity();
    for (sk::Point axis : {sk::Point(1, 0), sk::Point(0, 1), u, v}) {
        auto [shapeLo, shapeHi] = std::minmax({dot(shape[0], axis), dot(shape[1], axis), dot(shape[2], axis), dot(shape[3], axis)});
        auto [areaLo, areaHi] = std::minmax({dot(box[0], axis), dot(box[1], axis), dot(box[2], axis), dot(box[3], axis)});
        const double speed = dot(direction, axis);
        if (std::fabs(speed) < 1e-12) {
            if (shapeHi <= areaLo || shapeLo >= areaHi) return {0, 0};
            continue;
        }
        double enter = (areaLo - shapeHi) / speed, leave = (areaHi - shapeLo) / speed;
        if (speed < 0) std::swap(enter, leave);
        first = std::max(first, enter);
        second = std::min(second, leave);
    }
    return {first, second};
}

} // namespace

ZMQueu::ZMQueu(double angle_) : angle(angle_) { name = queuName; }

std::shared_ptr<ZMQueu> ZMQueu::create(double angle) { return std::make_shared<ZMQueu>(angle); }

sk::Point ZMQueu::rowPosition(int place, double spacing) const {
    double radians = degreesToRadians(angle.value_or(0));
    return {spacing * std::cos(radians) * place, spacing * std::sin(radians) * place};
}

double ZMQueu::rowSpacing() const {
    const sk::Scene* scene = this->scene();
    if (!scene || !angle) return distancePerExtra;
    // The row's footprint around a knife's position, along the knives' own axes.
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    for (const auto& child : children()) {
        static thread_local KindTest<sk::SpriteNode> asSprite;
        const auto* knife = asSprite(child.get());
        if (!knife) continue;
        const double w = knife->size.width * std::fabs(knife->xScale), h = knife->size.height * std::fabs(knife->yScale);
        minX = std::min(minX, -knife->anchorPoint.x * w);
        maxX = std::max(maxX, (1 - knife->anchorPoint.x) * w);
        minY = std::min(minY, -knife->anchorPoint.y * h);
        maxY = std::max(maxY, (1 - knife->anchorPoint.y) * h);
    }
    if (minX > maxX) return distancePerExtra;

    const double radians = degreesToRadians(*angle);
    const sk::Point direction(std::cos(radians), std::sin(radians));
    const double turn = degreesToRadians(*angle + 90);  // the row knives' zRotation
    const sk::Point u(std::cos(turn), std::sin(turn)), v(-std::sin(turn), std::cos(turn));
    const sk::Point origin = convertPointToNode({0, 0}, *scene);
    std::array<sk::Point, 4> corners;
    int i = 0;
    for (double x : {minX, maxX})
        for (double y : {minY, maxY}) corners[i++] = origin + u * x + v * y;

    const sk::Rect visible = scene->visibleRect();
    const auto [first, second] = overlapInterval(corners, direction, visible, u, v);
    const double spacing = distancePerExtra;
    if (spacing <= first || spacing >= second) return spacing;  // wholly outside
    const bool inside = std::all_of(corners.begin(), corners.end(), [&](sk::Point c) {
        sk::Point p = c + direction * spacing;
        return p.x >= visible.minX() && p.x <= visible.maxX() && p.y >= visible.minY() && p.y <= visible.maxY();
    });
    return inside ? spacing : second + kOffscreenMargin;
}

void ZMQueu::setKnifeCount(int count) {
    knifeCount_ = count;
    auto scene = ZMRunScene::current();
    if (!scene || !scene->gameNode) return;
    // Knives left in every queue of the scene, this one included even before it is added.
    long left = 0;
    bool counted = false;
    static thread_local KindTest<ZMQueu> asQueue;
    for (const auto& child : scene->sceneNode()->children()) {
        if (const auto* queue = asQueue(child.get())) {
            left += std::max(0, queue->knifeCount_);
            counted = counted || queue == this;
        }
    }
    if (!counted) left += std::max(0, knifeCount_);
    int total = scene->gameNode->allKnifeCount;
    int leftShown = int(std::min<long>(total, left));
    scene->updateKnifeIcons(total - leftShown, total);
}

void ZMQueu::addKnife() { addKnives(1); }

void ZMQueu::addKnives(int count) {
    if (!angle || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        auto knife = makeKnifeObstacle(chooseSkin());
        int place = int(children().size());
        knife->zRotation = degreesToRadians(*angle + 90);
        knife->name = std::to_string(place);
        addChild(knife);
    }
    // The new knives' images count in the spacing: a wider one may move the resting row out.
    const double spacing = rowSpacing();
    for (const auto& child : children()) {
        auto queued = placeOf(child->name);
        if (queued && !child->actionForKey(flyingActionKnifeKey)) child->position = rowPosition(*queued, spacing);
    }
    setKnifeCount(int(children().size()));
}

void ZMQueu::throwKnife() {
    auto scene = ZMRunScene::current();
    if (!scene || children().empty() || !angle) return;
    auto gameNode = scene->gameNode;
    if (!gameNode || !gameNode->mainNode) return;
    auto knife = sk::nodeCast<ZMObstacle>(childNodeWithName("0"));
    if (!knife) return;

    knife->name = thrownKnifeName;
    knife->alpha = 1;
    knife->moveToParent(scene->sceneNode());

    double radians = degreesToRadians(*angle);
    double distance = gameNode->extraCircleDistance + knife->bonusDistance;
    sk::Point target = gameNode->mainNode->position + sk::Point(std::cos(radians), std::sin(radians)) * distance;
    sk::Point start = knife->position;
    knife->userData = std::make_shared<fnd::Dictionary>(fnd::Dictionary{{oldRatioTimeKey, 0.0}});
    std::erase_if(thrown_, [](const std::weak_ptr<ZMObstacle>& k) { return k.expired(); });
    thrown_.push_back(knife);

    auto flight = sk::Action::customAction(flightDuration, [start, target](sk::Node& node, double elapsed) {
        stepKnifeFlight(node, elapsed, start, target);
    });
    gameNode->shakeMainCircle();

    std::weak_ptr<ZMRunScene> weakScene = scene;
    std::weak_ptr<ZMObstacle> weakKnife = knife;
    std::weak_ptr<ZMQueu> weakQueue = std::static_pointer_cast<ZMQueu>(shared_from_this());
    auto hit = sk::Action::run([weakScene, weakKnife] {
        auto knife = weakKnife.lock();
        if (weakScene.lock() && knife) showHitEffect(knife);
    });
    auto stuck = sk::Action::run([weakScene, weakKnife, weakQueue] {
        auto queue = weakQueue.lock();
        auto knife = weakKnife.lock();
        if (weakScene.lock() && queue && knife) queue->onKnifeStuck(knife);
    });
    knife->runAction(sk::Action::sequence({flight, hit, sk::Action::wait(stickDelay), stuck}));

    // The rest of the row moves up one place: dimmed, it waits a third of the flight, slides
    // during one flight time and fades back in during the second half of the slide.
    auto row = children();
    const double spacing = rowSpacing();
    for (const auto& child : row) {
        auto queued = sk::nodeCast<ZMObstacle>(child);
        if (!queued) continue;
        auto place = placeOf(queued->name);
        if (!place) continue;
        queued->removeActionForKey(flyingActionKnifeKey);
        queued->alpha = 0.1;
        auto slide = sk::Action::sequence({
            sk::Action::wait(flightDuration / 3),
            sk::Action::group({
                sk::Action::moveTo(rowPosition(*place - 1, spacing), flightDuration),
                sk::Action::sequence({sk::Action::wait(flightDuration * 0.5), sk::Action::fadeIn(flightDuration * 0.5)}),
            }),
        });
        queued->runAction(slide, flyingActionKnifeKey);
        queued->name = std::to_string(*place - 1);
    }
}

void ZMQueu::stepKnifeFlight(sk::Node& node, double elapsed, sk::Point start, sk::Point target) {
    static thread_local KindTest<ZMObstacle> asObstacle;
    auto* knife = asObstacle(&node);
    if (!knife || knife->hasBroken) return;
    double ratio = flightDuration > 0 ? std::min(elapsed / flightDuration, 1.0) : 1.0;
    if (!knife->hasPunc) {
        knife->position = start + (target - start) * ratio;
    } else if (auto old = knife->userValue(oldRatioTimeKey).asDouble()) {
        // Pinned: the knife lives in the target's space; cover the same share of the rest of
        // the way to the rim point as of the flight still to go.
        auto scene = ZMRunScene::current();
        if (scene && scene->gameNode) {
            double share = *old >= 1 ? 1.0 : (ratio - *old) / (1 - *old);
            sk::Point rim = rimPoint(*knife, scene->gameNode->extraCircleDistance);
            knife->position += (rim - knife->position) * share;
        }
    }
    knife->alpha = 1;
    knife->setUserValue(oldRatioTimeKey, ratio);
}

void ZMQueu::showHitEffect(const std::shared_ptr<ZMObstacle>& knife) {
    auto scene = ZMRunScene::current();
    if (!scene || !knife || knife->hasBroken) return;
    auto gameNode = scene->gameNode;
    if (!gameNode || !gameNode->curMainCircleType) return;
    ZMMainCircleType type = *gameNode->curMainCircleType;

    auto parent = knife->parentPtr();
    auto emitter = ParticleSystem::makeEmitter(hitParticleName, knife->position.x, knife->position.y,
                                               knife->zPosition + 0.1, 1);
    if (emitter && parent) {
        emitter->particleColorSequence.clear();
        emitter->particleColor = type.particleColor();
        emitter->particleColorBlendFactor = 1;
        parent->addChild(emitter);
        emitter->targetNode = scene->sceneNode();
    }
    auto [sound, volume] = type.hitSound();
    ZMGameSound::playEffect(sound, volume);
}

void ZMQueu::onKnifeStuck(const std::shared_ptr<ZMObstacle>& knife) {
    auto scene = ZMRunScene::current();
    if (!scene || !knife) return;
    auto gameNode = scene->gameNode;
    if (!gameNode) return;

    std::erase_if(thrown_, [&knife](const std::weak_ptr<ZMObstacle>& k) { return k.expired() || k.lock() == knife; });
    if (knifeCount_ > 0) setKnifeCount(knifeCount_ - 1);
    gameNode->addScore(1);
    if (knife->hasPunc) {
        knife->position = rimPoint(*knife, gameNode->extraCircleDistance);
    } else if (gameNode->mainCircle) {
        scene->stickKnife(gameNode->mainCircle, knife);
    }
    if (knifeCount_ == 0) gameNode->checkLevelCompleted();
}

int ZMQueu::knivesOnTheirWay() const {
    int count = 0;
    for (const auto& weak : thrown_)
        if (auto knife = weak.lock(); knife && !knife->hasBroken) ++count;
    return count;
}

void ZMQueu::refill() {
    // addKnife counts the row only; the knives on their way are counted when they stick.
    const int count = knifeCount_;
    const int missing = count - int(children().size()) - knivesOnTheirWay();
    for (int i = 0; i < missing; ++i) addKnife();
    setKnifeCount(count);
}
