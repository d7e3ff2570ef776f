#pragma once
#include <memory>
#include <optional>

#include "Platform/Foundation/Image.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"

// The content of the five-star rating overlay, drawn as a board: the application's icon, a
// question, five star buttons and a later button. Its layout is built in code in place of an
// interface file, at a width that suits the screen.
class SMRatingView : public ui::View {
public:
    static constexpr const char* kSelectedStarImage = "SMRatingStarSelected";
    static constexpr const char* kStarImage = "SMRatingStar";

    explicit SMRatingView(sk::Rect frame);

    // A new rating view, sized for the main screen, with a clear background.
    static std::shared_ptr<SMRatingView> loadFromNib();
    // The application's icon: the last entry of Info.json CFBundleIcons / CFBundlePrimaryIcon /
    // CFBundleIconFiles, loaded by name; none when an entry is missing, of another type, or the
    // image does not load.
    static sk::TexturePtr appIconImage();

    std::weak_ptr<ui::ImageView> icon;
    std::weak_ptr<ui::Button> btn1Star, btn2Star, btn3Star, btn4Star, btn5Star;
    std::weak_ptr<ui::Button> btnLater;

    std::string className() const override { return "SMRatingView"; }

    // Width of the view on a phone; wider screens get a larger view.
    static constexpr double kWidth = 340, kHeight = 272;
};
