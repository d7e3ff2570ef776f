#pragma once
#include <memory>
#include <string>

#include "Platform/SpriteKit/SpriteNode.h"

// Every sprite a flying knife can meet: knives (queued, flying, stuck, placed by the level),
// spikes and chestnuts. The fields are cleared (0, false, none) when an obstacle is made.
class ZMObstacle : public sk::SpriteNode {
public:
    ZMObstacle() = default;
    // The sprite's own initializer: texture, tint colour and size.
    ZMObstacle(sk::TexturePtr texture, sk::Color color, sk::Size size);
    ~ZMObstacle() override;

    // A new obstacle of class T with the image's texture, white, at the image's size.
    template <class T>
    static std::shared_ptr<T> withImage(const std::string& name) {
        auto texture = sk::Texture::named(name);
        sk::Size imageSize = texture->size();
        return std::make_shared<T>(std::move(texture), sk::Color::white(), imageSize);
    }

    // Extra distance beyond the knife circle at which the obstacle stands on the rim, in points:
    // its rim point is extraCircleDistance + bonusDistance from the target's centre.
    double bonusDistance = 0;
    // Pinned into the target (a stuck knife, or an obstacle placed on the rim).
    bool hasPunc = false;
    // Knocked off; set once, never cleared.
    bool hasBroken = false;
    // Knives only: the children "MainObName" (handle body) and "BladeObName" (blade body).
    // The knife owns them as children; these only point at them.
    sk::NodePtr mainPhysicObject;
    sk::NodePtr bladePhysicObject;

    // The hit reaction, called on the obstacle whose main body the blade of `knife` touched:
    // knocks the flying knife off (it tumbles off the screen and is removed after 2 s), shows
    // this obstacle fully, ends the run unless it is over, plays the impact sound. Nothing
    // without a shown game scene; nothing at all for a knife already knocked off.
    virtual void knockOff(const std::shared_ptr<ZMObstacle>& knife);

    std::string className() const override { return "ZMObstacle"; }
};

using ZMObstaclePtr = std::shared_ptr<ZMObstacle>;
