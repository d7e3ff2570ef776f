#pragma once
#include <memory>

#include "Platform/SpriteKit/Texture.h"
#include "Platform/UIKit/View.h"

namespace ui {

// A view showing an image scaled to its bounds. It takes no touches.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(sk::Rect frame, sk::TexturePtr image = nullptr);
    static std::shared_ptr<ImageView> create(sk::Rect frame = {}, sk::TexturePtr image = nullptr) {
        return std::make_shared<ImageView>(frame, std::move(image));
    }

    sk::TexturePtr image;

    std::string className() const override { return "UIImageView"; }
};

} // namespace ui
