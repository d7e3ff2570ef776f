#pragma once
#include <cstdint>
#include <vector>

namespace zmtest {

// A few dozen bytes of PNG whose header claims `width` x `height` (colour type and interlace as
// given, checksums right so libpng reads on): a header, a scrap of image data, the end.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height, uint8_t colorType = 6, uint8_t interlace = 0);

// A GIF whose screen and only picture claim 65535 x 65535.
std::vector<uint8_t> hugeGif();

} // namespace zmtest
