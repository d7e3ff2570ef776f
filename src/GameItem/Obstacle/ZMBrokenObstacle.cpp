/*
 * Breakable rim obstacles. A blade touching one calls knockOff, which shatters the obstacle
 * instead of knocking the flying knife off, so the run goes on. shatter does the shared work once
 * per obstacle, guarded by hasBroken, and returns the scene so subclasses can pay a reward only on
 * a fresh break. Each piece sprite gets a body that touches nothing, so it only falls and spins
 * until its timed removal.
 */
#include "GameItem/Obstacle/ZMBrokenObstacle.h"

#include "GameItem/ZMRunScene.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/PhysicsBody.h"

namespace {

// Pieces draw at z 55, and each is removed kPieceLife seconds after it is added.
constexpr double kPieceZ = 55;
constexpr double kPieceLife = 1.5;  // seconds

// Spin (radians per second) and velocity (points per second) of the piece at index i.
struct PieceMotion {
    double spin;
    sk::Vector velocity;
};

// Index 0 flies up-left spinning +5, index 1 up-right spinning -5; a third or later piece rises
// straight at 100 points/s without spin.
PieceMotion pieceMotion(size_t i) {
    switch (i) {
    case 0: return {5, {-200, 300}};
    case 1: return {-5, {200, 300}};
    default: return {0, {0, 100}};
    }
}

} // namespace

// The base gets an empty size and a clear colour, then size is set from the texture so the sprite
// shows at the image's own size.
ZMBrokenObstacle::ZMBrokenObstacle(const std::string& imageNamed, std::optional<std::vector<std::string>> pieces)
    : ZMObstacle(sk::Texture::named(imageNamed), sk::Color::clear(), {}), brokenSprites(std::move(pieces)) {
    size = texture->size();
}

// The knife argument is ignored: unlike ZMObstacle::knockOff, no knife is knocked off and gameOver
// is not called.
void ZMBrokenObstacle::knockOff(const std::shared_ptr<ZMObstacle>&) { breakObstacle(); }

void ZMBrokenObstacle::breakObstacle() { shatter(); }

std::shared_ptr<ZMRunScene> ZMBrokenObstacle::shatter() {
    auto scene = ZMRunScene::current();
    // hasBroken is set before any work, so a second blade contact, even in the same frame, returns
    // null and no reward is paid twice.
    if (!scene || hasBroken) return nullptr;
    hasBroken = true;

    const sk::NodePtr root = scene->sceneNode();
    // Running actions are dropped and the obstacle is moved under the scene root before its
    // position is read, so the pieces start where it stood, in the coordinates of the root they
    // join.
    removeAllActions();
    moveToParent(root);
    sk::Point place = position;
    if (brokenSprites) {
        for (size_t i = 0; i < brokenSprites->size(); ++i) {
            auto piece = sk::SpriteNode::withImageNamed((*brokenSprites)[i]);
            piece->position = place;
            piece->zPosition = kPieceZ;

            // A 0.1-radius circle with all masks 0: the piece falls under gravity and spins but
            // neither touches nor reports anything.
            auto body = sk::PhysicsBody::circle(0.1);
            body->categoryBitMask = 0;
            body->contactTestBitMask = 0;
            body->collisionBitMask = 0;
            body->setMass(0.1);
            body->restitution = 0.8;
            body->friction = 0.1;
            body->affectedByGravity = true;
            body->isDynamic = true;
            body->isResting = false;
            PieceMotion motion = pieceMotion(i);
            body->angularVelocity = motion.spin;
            body->velocity = motion.velocity;
            piece->physicsBody = body;

            piece->runAction(sk::Action::sequence({sk::Action::wait(kPieceLife), sk::Action::removeFromParent()}));
            root->addChild(piece);
        }
    }
    // The obstacle leaves the tree only after its place was copied to the pieces; returning the
    // scene marks a fresh break.
    removeFromParent();
    return scene;
}
