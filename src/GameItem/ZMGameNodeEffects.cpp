// The target's effects: the bump and flash of a throw, and the level-end explosion.
#include "GameItem/ZMGameNode.h"

#include "Extension/MathHelpers.h"
#include "Extension/ParticleSystem.h"
#include "Extension/SpriteSlicing.h"
#include "Extension/ZMMainCircleShadow.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/Obstacle/ZMStaticObstacle.h"
#include "GameItem/ZMGameNodeSupport.h"
#include "GameItem/ZMGameSound.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/SpriteNode.h"

namespace {

// The bump of a throw: each of its three steps (wait, up, down) lasts this many seconds, and
// the target rises this many points. The white overlay flashes to this alpha meanwhile.
constexpr double kBumpStep = 0.07;
constexpr double kBumpHeight = 9;
constexpr double kFlashAlpha = 0.12;

// Debris of the explosion. Speeds are in points per second, spins in radians per second;
// each spin gets a random sign.
// What was stuck in the target flies straight out: per point of distance from the centre, this
// many points per second (1/s). It spins at kDebrisSpin plus up to kStuckSpinSpread.
constexpr double kStuckSpeedPerPoint = 9;
constexpr double kDebrisSpin = 6;
constexpr double kStuckSpinSpread = 1;
// The target's pieces spin at kDebrisSpin plus up to kPieceSpinSpread.
constexpr double kPieceSpinSpread = 3;
// A piece image goes sideways (times -1, 0, +1 for the first three, a random factor in [-1, 1)
// for the others) at 250 to 400 points/s, and up at 900 to 2000 points/s.
constexpr double kPieceSideSpeed = 250;
constexpr double kPieceSideSpread = 150;
constexpr double kPieceRiseSpeed = 900;
constexpr double kPieceRiseSpread = 1100;
// Without piece images the target's image is cut once across and once down, each cut at a
// random fraction of its size in [kCutMin, kCutMax). A slice flies at its offset from the
// centre times 4 to 5 (1/s) sideways, times 14 to 16 (1/s) upwards plus a lift of 2800 points/s.
constexpr double kCutMin = 0.3;
constexpr double kCutMax = 0.7;
constexpr double kSliceSideRate = 4;
constexpr double kSliceSideRateSpread = 1;
constexpr double kSliceRiseRate = 14;
constexpr double kSliceRiseRateSpread = 2;
constexpr double kSliceLift = 2800;
// The target's pieces remove themselves after this many seconds; the burst stands this much
// above the target and goes after its own life (seconds).
constexpr double kTargetPieceLife = 2;
constexpr double kBurstZ = 3;
constexpr double kBurstLife = 2;
// Radius of every debris body, in points.
constexpr double kDebrisRadius = 0.1;

// A debris body: a dynamic small circle that falls and touches nothing.
std::shared_ptr<sk::PhysicsBody> debrisBody() {
    auto body = sk::PhysicsBody::circle(kDebrisRadius);
    body->isDynamic = true;
    body->affectedByGravity = true;
    body->allowsRotation = true;
    body->categoryBitMask = 0;
    body->contactTestBitMask = 0;
    body->collisionBitMask = 0;
    return body;
}

} // namespace

void ZMGameNode::shakeMainCircle() {
    if (!mainNode || !mainCircle) return;
    if (mainNode->actionForKey(vibrateActionPlanetKey)) return;
    mainNode->runAction(sk::Action::sequence({sk::Action::wait(kBumpStep),
                                              sk::Action::moveToY(mainPosY + kBumpHeight, kBumpStep),
                                              sk::Action::moveToY(mainPosY, kBumpStep)}),
                        vibrateActionPlanetKey);
    for (const auto& child : zmgamenode::childrenOf(*mainCircle)) {
        if (!sk::nodeCast<ZMMainCircleShadow>(child)) continue;
        child->removeAllActions();
        child->alpha = 0;
        child->runAction(sk::Action::sequence({sk::Action::wait(kBumpStep), sk::Action::fadeAlphaTo(kFlashAlpha, kBumpStep),
                                               sk::Action::fadeAlphaTo(0, kBumpStep)}));
    }
}

void ZMGameNode::explodeMainCircle() {
    if (!mainCircle || !curMainCircleType || !mainNode) return;
    auto target = mainCircle;
    target->removeAllActions();
    target->size = {0, 0};

    for (const auto& child : zmgamenode::childrenOf(*target)) {
        for (const auto& part : child->children()) {
            part->physicsBody.reset();
            part->removeAllActions();
        }
        auto obstacle = sk::nodeCast<ZMObstacle>(child);
        if (!obstacle) continue;
        if (sk::nodeCast<ZMStaticObstacle>(obstacle) && !sk::nodeCast<ZMKnifeObstacle>(obstacle)) obstacle->hidden = true;
        obstacle->removeAllActions();
        auto body = debrisBody();
        const sk::Point offset = target->convertPointToNode(obstacle->position, *mainNode) - target->position;
        body->velocity = offset * kStuckSpeedPerPoint;
        const double spin = kDebrisSpin + kStuckSpinSpread * random01();
        body->angularVelocity = spin * randomSign();
        obstacle->physicsBody = body;
    }

    auto fly = [&](const sk::SpriteNodePtr& piece, sk::Vector velocity) {
        auto body = debrisBody();
        const double spin = kDebrisSpin + kPieceSpinSpread * random01();
        body->angularVelocity = spin * randomSign();
        body->velocity = velocity;
        piece->physicsBody = body;
        piece->runAction(sk::Action::sequence({sk::Action::wait(kTargetPieceLife), sk::Action::removeFromParent()}));
        mainNode->addChild(piece);
    };
    const auto pieceImages = curMainCircleType->brokenPieceTextures();
    if (!pieceImages.empty()) {
        for (size_t i = 0; i < pieceImages.size(); ++i) {
            auto piece = sk::SpriteNode::withImageNamed(pieceImages[i]);
            piece->position = target->position;
            const double side = i < 3 ? double(i) - 1 : randomBetween(-1, 1);
            const double u1 = random01(), u2 = random01();
            fly(piece, {(kPieceSideSpeed + kPieceSideSpread * u1) * side, kPieceRiseSpeed + kPieceRiseSpread * u2});
        }
    } else {
        const double cutX = randomBetween(kCutMin, kCutMax), cutY = randomBetween(kCutMin, kCutMax);
        for (const auto& piece : sliceSprite(*target, {cutX}, {cutY})) {
            const sk::Point p = piece->position - target->position;
            const double u1 = random01(), u2 = random01();
            fly(piece, {p.x * (kSliceSideRate + kSliceSideRateSpread * u1),
                        p.y * (kSliceRiseRate + kSliceRiseRateSpread * u2) + kSliceLift});
        }
    }
    if (auto burst = ParticleSystem::makeEmitter("ZM_Particle_PlanetExplosion", target->position.x,
                                                 target->position.y, target->zPosition + kBurstZ, kBurstLife))
        mainNode->addChild(burst);

    const auto drop = curMainCircleType->dropSound();
    ZMGameSound::playEffect(drop.first, drop.second);
    ZMGameSound::playBossBreak(currentLevel);
}
