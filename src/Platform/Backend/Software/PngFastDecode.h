#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Foundation/Image.h"

namespace backend::software {

// Decodes the PNGs the game's art is made of (8-bit RGB or RGBA, not interlaced, no
// transparent colour key) into RGBA, about three times faster than libpng: the whole image
// data is inflated at once into the output's own buffer and unfiltered from there. Nothing for
// any other PNG, or one that is damaged: the caller then decodes it the general way.
std::optional<fnd::Image> decodePngFast(const std::vector<uint8_t>& bytes);

} // namespace backend::software
