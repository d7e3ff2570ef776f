/*
 * Builds sprite nodes from a named image, a texture or a colour, and emits each as one rectangle
 * of `size` points placed so the anchor point sits at the node's origin. A texture is drawn tinted
 * by white mixed toward `color`; without one, the rectangle is filled with `color`. Grey mode
 * replaces either colour with its luminance, and copies take the base node fields first, then
 * every sprite field.
 */
#include "Platform/SpriteKit/SpriteNode.h"

#include <algorithm>

namespace sk {

namespace {

Color grayOf(Color c) {
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

Color mix(Color a, Color b, double t) {
    // The factor is clamped to 0..1, so for example mixing white toward red (1,0,0) at 0.25 gives
    // (1, 0.75, 0.75).
    auto f = float(std::clamp(t, 0.0, 1.0));
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

} // namespace

std::shared_ptr<SpriteNode> SpriteNode::withImageNamed(const std::string& name) {
    return withTexture(Texture::named(name));
}

std::shared_ptr<SpriteNode> SpriteNode::withTexture(TexturePtr texture) {
    Size size = texture ? texture->size() : Size();
    return withTexture(std::move(texture), size);
}

std::shared_ptr<SpriteNode> SpriteNode::withTexture(TexturePtr texture, Size size) {
    auto node = create();
    node->texture = std::move(texture);
    node->size = size;
    return node;
}

std::shared_ptr<SpriteNode> SpriteNode::withColor(Color color, Size size) {
    auto node = create();
    node->color = color;
    node->size = size;
    return node;
}

Rect SpriteNode::frame() const {
    // With anchor (0.5, 0.5) and size 100x40, the local rectangle is (-50, -20, 100, 40).
    Rect local(-anchorPoint.x * size.width, -anchorPoint.y * size.height, size.width, size.height);
    return localTransform().applyToRect(local);
}

void SpriteNode::emitDraw(DrawBuilder& builder) const {
    if (size.width == 0 || size.height == 0) return;
    Rect rect(-anchorPoint.x * size.width, -anchorPoint.y * size.height, size.width, size.height);
    if (!texture) {
        builder.addRect(nullptr, rect, grayScale_ ? grayOf(color) : color, blendMode);
        return;
    }
    // The colour's alpha is forced to 1, so it never fades a textured sprite.
    Color tint = mix(Color::white(), color.withAlpha(1), colorBlendFactor);
    if (grayScale_) tint = grayOf(tint);
    builder.addRect(drawnTexture(), rect, tint, blendMode);
}

void SpriteNode::copySpritePropertiesTo(SpriteNode& target) const {
    copyNodePropertiesTo(target);
    target.texture = texture;
    target.size = size;
    target.anchorPoint = anchorPoint;
    target.color = color;
    target.colorBlendFactor = colorBlendFactor;
    target.blendMode = blendMode;
    target.grayScale_ = grayScale_;
}

NodePtr SpriteNode::makeCopy() const {
    auto node = std::make_shared<SpriteNode>();
    copySpritePropertiesTo(*node);
    return node;
}

} // namespace sk
