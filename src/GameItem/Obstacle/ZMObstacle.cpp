/*
 * The base hit reaction of every obstacle. The obstacle struck by a flying knife's blade stays
 * put, while the knife is torn from play and sent tumbling away with a body that touches nothing.
 * The run then ends once and the impact sound plays. The constants set the knife's spin, fall,
 * widest sideways speed, z and remaining life.
 */
#include "GameItem/Obstacle/ZMObstacle.h"

#include "Extension/MathHelpers.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMRunScene.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/PhysicsBody.h"

namespace {

constexpr const char* kImpactSound = "sword_hit_impact.mp3";
// A knocked-off knife: spin in radians per second, fall speed and the widest sideways speed
// in points per second, and its remaining life in seconds.
constexpr double kKnockSpin = 20;
constexpr double kKnockFallSpeed = -700;
constexpr double kKnockSideSpeed = 700;
constexpr double kKnockLife = 2;
constexpr double kKnockZ = 2;

} // namespace

// Only texture, colour and size are set; every other field keeps its declared default.
ZMObstacle::ZMObstacle(sk::TexturePtr texture_, sk::Color color_, sk::Size size_) {
    texture = std::move(texture_);
    color = color_;
    size = size_;
}

ZMObstacle::~ZMObstacle() = default;

void ZMObstacle::knockOff(const std::shared_ptr<ZMObstacle>& knife) {
    auto scene = ZMRunScene::current();
    // Without a shown scene, without a knife or for a knife already knocked off, nothing happens.
    if (!scene || !knife || knife->hasBroken) return;

    // The knife is marked first, so a repeated contact for the same knife stops at the guard.
    knife->hasBroken = true;
    knife->removeAllActions();
    // Dropping the children removes the blade and handle carriers with their bodies, so the knife
    // raises no further contacts.
    knife->removeAllChildren();
    knife->moveToParent(scene->sceneNode());
    knife->zPosition = kKnockZ;
    knife->alpha = 1;

    // A tiny circle with all masks 0: the knife moves and spins freely but meets nothing on its
    // way out.
    auto body = sk::PhysicsBody::circle(0.1);
    body->categoryBitMask = 0;
    body->contactTestBitMask = 0;
    body->collisionBitMask = 0;
    body->isDynamic = true;
    body->allowsRotation = true;
    body->angularVelocity = kKnockSpin;
    // The sideways speed is random in −700…700; for example, random01() of 0.25 gives 0.25 · 1400
    // − 700 = −350 points/s, and the fall is always 700 points/s down.
    body->velocity = {random01() * 2 * kKnockSideSpeed - kKnockSideSpeed, kKnockFallSpeed};
    knife->physicsBody = body;
    knife->runAction(sk::Action::sequence({sk::Action::wait(kKnockLife), sk::Action::removeFromParent()}));

    // This is the struck obstacle's alpha, not the knife's, so the obstacle shows fully.
    alpha = 1;
    // gameOver is called only while the run is not over yet.
    if (auto gameNode = scene->gameNode; gameNode && !gameNode->isGameOver) gameNode->gameOver();
    if (auto* player = audio::SoundPlayer::shared()) player->playEffect(kImpactSound, 1, 1, 0, false);
}
