#pragma once
#include "Platform/Foundation/ImageCodec.h"

namespace backend::software {

// Image files: reads PNG (the game's art through a fast path, any other through libpng), writes
// PNG through libpng at a fast compression level.
class SdlImageCodec : public fnd::ImageCodec {
public:
    std::optional<fnd::Image> decode(const std::vector<uint8_t>& bytes) override;
    std::vector<uint8_t> encodePNG(const fnd::Image& image) override;
};

} // namespace backend::software
