#pragma once
#include "Platform/Foundation/ImageCodec.h"

namespace backend::software {

// Image files: reads through SDL_image what it reads (PNG, JPEG, ...), writes PNG through
// libpng at a fast compression level.
class SdlImageCodec : public fnd::ImageCodec {
public:
    std::optional<fnd::Image> decode(const std::vector<uint8_t>& bytes) override;
    std::vector<uint8_t> encodePNG(const fnd::Image& image) override;
};

} // namespace backend::software
