/*
 * Knife sprites and their hit reaction. makeKnifeObstacle makes the sprite from the skin's texture
 * and places the skin's two outline bodies on two named child carriers. The blade body is dynamic
 * and only reports contacts. The handle body is static and marked as an obstacle, so another
 * knife's blade hitting it counts as a hit. knockOff adds nothing to the base reaction.
 */
#include "GameItem/Obstacle/ZMKnifeObstacle.h"

#include "GameItem/ZMGameConstant.h"
#include "Platform/SpriteKit/PhysicsBody.h"

// Forwards through ZMStaticObstacle to ZMObstacle::knockOff: a blade hitting a knife knocks the
// flying knife off and ends the run.
void ZMKnifeObstacle::knockOff(const std::shared_ptr<ZMObstacle>& knife) { ZMStaticObstacle::knockOff(knife); }

std::shared_ptr<ZMKnifeObstacle> makeKnifeObstacle(ZMKnifeType skin) {
    auto knife = ZMObstacle::withImage<ZMKnifeObstacle>(skin.textureName());
    knife->zPosition = -1;

    // The outlines are shifted by the anchor in points; for example, a 20 × 100 knife with anchor
    // (0.5, 0.5) passes (10, 50).
    auto [blade, main] = skin.physicsBodies(knife->size.width * knife->anchorPoint.x,
                                            knife->size.height * knife->anchorPoint.y);
    if (blade) {
        blade->usesPreciseCollisionDetection = false;
        blade->isDynamic = true;
        blade->categoryBitMask = ZMGameConstant::bladeCategory;
        // The blade reports touches with obstacles and handles (2), the target category (8) and
        // extra (16); collision 0 means it pushes nothing.
        blade->contactTestBitMask =
            ZMGameConstant::obstacleCategory | ZMGameConstant::planetCategory | ZMGameConstant::extraCategory;
        blade->collisionBitMask = 0;
        blade->affectedByGravity = false;
    }
    if (main) {
        main->usesPreciseCollisionDetection = false;
        // The handle is static, so a blade's contact never moves the knife.
        main->isDynamic = false;
        main->categoryBitMask = ZMGameConstant::obstacleCategory;
        main->contactTestBitMask = 0;
        main->collisionBitMask = ZMGameConstant::bladeCategory;
        main->affectedByGravity = false;
    }

    // A node holds one physics body, so the two bodies go on two named child carriers; a skin
    // without an outline leaves that carrier's body null.
    knife->bladePhysicObject = sk::Node::create();
    knife->bladePhysicObject->name = kBladeObName;
    knife->mainPhysicObject = sk::Node::create();
    knife->mainPhysicObject->name = kMainObName;
    knife->addChild(knife->bladePhysicObject);
    knife->addChild(knife->mainPhysicObject);
    knife->bladePhysicObject->physicsBody = blade;
    knife->mainPhysicObject->physicsBody = main;
    return knife;
}
