#pragma once
#include <memory>
#include <string>

#include "Platform/Core/Color.h"
#include "Platform/SpriteKit/DrawList.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/Texture.h"

namespace sk {

// A textured (or plain coloured) rectangle of `size` points around `anchorPoint`.
// The size is independent of the texture (setting a texture keeps it) and of the children.
class SpriteNode : public Node {
public:
    SpriteNode() = default;
    static std::shared_ptr<SpriteNode> create() { return std::make_shared<SpriteNode>(); }
    // Takes the image's size; a missing image gives an empty texture and size 0.
    static std::shared_ptr<SpriteNode> withImageNamed(const std::string& name);
    static std::shared_ptr<SpriteNode> withTexture(TexturePtr texture);
    static std::shared_ptr<SpriteNode> withTexture(TexturePtr texture, Size size);
    // A texture-less rectangle in a colour (masks, dimming layers).
    static std::shared_ptr<SpriteNode> withColor(Color color, Size size);

    TexturePtr texture;                // null: a solid rectangle in `color`
    Size size;                         // points, 0x0 allowed
    Point anchorPoint{0.5, 0.5};
    // With a texture, texels are multiplied by white blended toward `color` by the factor
    // (0: untinted, 1: fully tinted); without one, the rectangle is `color`.
    Color color = Color::white();
    double colorBlendFactor = 0;
    BlendMode blendMode = BlendMode::Alpha;

    // Draws in luminance grey (0.299, 0.587, 0.114).
    void setGrayScale(bool gray) { grayScale_ = gray; }
    bool isGrayScale() const { return grayScale_; }
    // The texture drawn: `texture`, in grey while grey; null without one.
    TexturePtr drawnTexture() const { return texture && grayScale_ ? texture->grayScaled() : texture; }

    Rect frame() const override;
    void emitDraw(DrawBuilder& builder) const override;
    std::string className() const override { return "SKSpriteNode"; }
    std::string kind() const override { return "sprite"; }

protected:
    NodePtr makeCopy() const override;
    void copySpritePropertiesTo(SpriteNode& target) const;

private:
    bool grayScale_ = false;
};

using SpriteNodePtr = std::shared_ptr<SpriteNode>;

} // namespace sk
