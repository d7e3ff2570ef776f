#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/Control.h"

namespace ui {

// The five-star rating overlay: a full-screen dimming layer that keeps touches from the game
// (a button without actions) with the rating view as its first subview. The rating view holds
// an image view (the application's icon), labels, five title-less star buttons (a star is
// filled while its image is the one named selectedStarImage) and a later button with a title.
// Keys on screen go to onKey.
class RatingOverlayView : public Button {
public:
    using Button::Button;
    static std::shared_ptr<RatingOverlayView> create(sk::Rect frame) { return std::make_shared<RatingOverlayView>(frame); }

    std::string selectedStarImage = "SMRatingStarSelected";
    // A key name ("Escape", "Return", "Left", ...); true when the overlay took it.
    std::function<bool(const std::string& key)> onKey;

    std::shared_ptr<View> ratingView() const { return subviews().empty() ? nullptr : subviews().front(); }
};

} // namespace ui
