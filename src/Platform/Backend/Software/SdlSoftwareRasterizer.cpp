/*
 * Draws a draw list into an RGBA image on the CPU. The pixel buffer is cleared, the shared overlay
 * paints its mesh for this size, the drawer draws the list with that mesh on top, and each packed
 * pixel is copied out with its alpha byte forced to 0xff.
 */
#include "Platform/Backend/Software/SdlSoftwareRasterizer.h"

#include <cstring>

#include "Platform/Backend/ImGui/ImGuiOverlay.h"

namespace backend::software {

fnd::Image SdlSoftwareRasterizer::rasterize(const sk::DrawList& list, int width, int height) {
    fnd::Image image;
    if (width <= 0 || height <= 0) return image;
    const size_t count = size_t(width) * size_t(height);
    // pixels_ is kept between calls, so a repeated size reuses its storage; assign zeroes every
    // pixel first so nothing from the last image shows through.
    pixels_.assign(count, 0);
    const SDL_Rect viewport{0, 0, width, height};
    // Points to pixels: a 450-point-wide view drawn 900 pixels wide gives 2. A view with no width
    // gets 1.
    const double scale = list.viewSize.width > 0 ? width / list.viewSize.width : 1;
    const bool overlay = imgui::Overlay::shared().paint({nullptr, width, height, viewport, scale, nullptr, &overlay_});
    drawer_.draw(list, {pixels_.data(), width, height, width}, {0, 0, width, height}, overlay ? &overlay_.items() : nullptr);
    image.width = width;
    image.height = height;
    image.rgba.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {  // the view is opaque
        const uint32_t pixel = pixels_[i] | 0xff000000u;
        std::memcpy(image.rgba.data() + i * 4, &pixel, 4);
    }
    return image;
}

} // namespace backend::software
