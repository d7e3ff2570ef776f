/*
 * Builds image views that turn off touch handling in both constructors.
 */
#include "Platform/UIKit/ImageView.h"

#include <utility>

namespace ui {

ImageView::ImageView() { userInteractionEnabled = false; }

ImageView::ImageView(sk::Rect frame, sk::TexturePtr image) : View(frame), image(std::move(image)) {
    userInteractionEnabled = false;
}

} // namespace ui
