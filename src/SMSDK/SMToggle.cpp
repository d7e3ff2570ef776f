/*
 * Implements the toggle's setup, its switch animation and its gestures. setupToggle must run
 * first: it moves the "moveNode" child into a masked crop node and records the travel, and until
 * then animateToState does nothing. The touch handlers remember where a gesture began; a long
 * enough drag, or a tap that ends inside, sets isOn, animates and calls didToogleSelected.
 * onValueChanged follows once the strip's move completes.
 */
#include "SMSDK/SMToggle.h"

#include <cmath>

#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/CropNode.h"

SMToggle::SMToggle() = default;

std::shared_ptr<SMToggle> SMToggle::create(sk::TexturePtr texture, sk::Color color, sk::Size size) {
    return createShowing<SMToggle>(std::move(texture), color, size);
}

void SMToggle::setupToggle(const std::string& maskImageName, std::function<void(bool)> valueChanged, double time,
                           std::pair<double, double> elasticity) {
    sk::NodePtr strip = childNodeWithName("moveNode");
    if (!strip) return;
    auto maskTexture = sk::Texture::named(maskImageName);
    auto mask = sk::SpriteNode::withTexture(maskTexture, maskTexture->size());
    mask->color = sk::Color::white();
    moveTime = time;
    elastic = elasticity;
    onValueChanged = std::move(valueChanged);
    auto crop = sk::CropNode::create();
    crop->maskNode = mask;
    addChild(crop);
    moveNode = strip;
    crop->zPosition = strip->zPosition;
    // The strip's starting x sets the travel: a strip at x = -30 gives a range of 30, so off is
    // -30 and on is +30.
    distanceRange = std::abs(strip->position.x);
    // The strip moves under the crop node to be drawn through the mask; the crop node takes the
    // strip's old depth.
    strip->removeFromParent();
    crop->addChild(strip);
    strip->zPosition = 0.1;
    headSprite = std::dynamic_pointer_cast<sk::SpriteNode>(childNodeWithName("head"));
    userInteractionEnabled = true;
}

void SMToggle::animateToState() {
    if (!moveNode) return;
    const double target = isOn ? distanceRange : -distanceRange;
    // Running actions are removed first, so a new switch replaces one in flight instead of
    // competing with it.
    if (headSprite) headSprite->removeAllActions();
    moveNode->removeAllActions();
    if (headSprite) {
        const auto [factor, share] = elastic;
        // The knob reaches target x factor in (1 - share) of the time, then target in the rest.
        // With {1.2, 0.3}, a moveTime of 0.1 and a target of 30, it moves to 36 in 0.07 s and then
        // back to 30 in 0.03 s.
        headSprite->runAction(sk::Action::sequence({sk::Action::moveToX(target * factor, moveTime * (1 - share)),
                                                    sk::Action::moveToX(target, moveTime * share)}));
    }
    std::weak_ptr<sk::Node> weak = weak_from_this();
    // The completion holds the toggle weakly, so a toggle removed mid-move is not kept alive just
    // to report.
    moveNode->runAction(sk::Action::moveToX(target, moveTime), [weak] {
        auto self = std::dynamic_pointer_cast<SMToggle>(weak.lock());
        if (self && self->onValueChanged) self->onValueChanged(self->isOn);
    });
}

std::optional<double> SMToggle::touchXInside(const sk::Touches& touches) const {
    const sk::Node* p = parent();
    if (touches.empty() || !p) return std::nullopt;
    sk::Point location = touches.front().locationInNode(*p);
    // The touch is located in the parent, the same space containsPoint tests against.
    if (!containsPoint(location)) return std::nullopt;
    return location.x;
}

void SMToggle::touchesBegan(const sk::Touches& touches) {
    if (auto x = touchXInside(touches)) beginTouchedPosX = *x;
}

void SMToggle::touchesMoved(const sk::Touches& touches) {
    if (!beginTouchedPosX) return;
    auto x = touchXInside(touches);
    if (!x) return;
    const double d = *x - *beginTouchedPosX;
    // Drags of up to half the travel do nothing: with a range of 30, the finger must move more
    // than 15 along x. Once it does, the gesture is used up, so its end does not flip the toggle
    // again.
    if (std::abs(d) <= distanceRange / 2) return;
    // Keeps the toggle alive while the callbacks run, even if one of them removes it.
    auto keep = weak_from_this().lock();
    const bool wasOn = isOn;
    isOn = d > 0;
    beginTouchedPosX.reset();
    animateToState();
    // Only a change is reported; a drag towards the side the toggle already has only re-animates
    // it.
    if (isOn != wasOn && didToogleSelected) didToogleSelected(isOn);
}

void SMToggle::finishGesture(const sk::Touches& touches) {
    // A tap counts only while a gesture is pending and the touch is still inside; a cancelled
    // touch inside flips the toggle as well.
    if (!beginTouchedPosX || !touchXInside(touches)) return;
    auto keep = weak_from_this().lock();
    isOn = !isOn;
    beginTouchedPosX.reset();
    animateToState();
    if (didToogleSelected) didToogleSelected(isOn);
}

void SMToggle::touchesEnded(const sk::Touches& touches) { finishGesture(touches); }

void SMToggle::touchesCancelled(const sk::Touches& touches) { finishGesture(touches); }

sk::NodePtr SMToggle::makeCopy() const { return copyAs<SMToggle>(); }
