#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Foundation/Image.h"

namespace fnd {

// Reads and writes image files for fnd::Image: the back-end's (sk::Backend::imageCodec).
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // A PNG; nullopt for other bytes, one it cannot read, one over fnd::kMaxImageSide or an
    // image without pixels.
    virtual std::optional<Image> decode(const std::vector<uint8_t>& bytes) = 0;
    // PNG file bytes of a complete image; empty when it cannot be encoded.
    virtual std::vector<uint8_t> encodePNG(const Image& image) = 0;
};

} // namespace fnd
