/*
 * Builds small malformed image files in memory for decoder tests. pngClaiming assembles a PNG
 * signature and chunks, with chunk() appending each chunk's length, type, body and checksum in the
 * order PNG stores them. hugeGif returns a fixed byte list.
 */
#include "Support/HostileImages.h"

#include <cstddef>

namespace zmtest {

namespace {

// Appends v most significant byte first, as PNG stores integers: 0x01020304 gives 01 02 03 04.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, uint32_t(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    // Standard CRC-32, computed bit by bit over the type and body only (start skips the length
    // field), then inverted.
    uint32_t crc = 0xffffffffu;
    for (std::size_t i = start; i < out.size(); ++i) {
        crc ^= out[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    put32(out, ~crc);
}

} // namespace

std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height, uint8_t colorType, uint8_t interlace) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, colorType, 0, 0, interlace});
    chunk(out, "IHDR", header);
    if (colorType == 3) chunk(out, "PLTE", {0, 0, 0});
    chunk(out, "IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> hugeGif() {
    return {'G', 'I', 'F', '8', '9', 'a', 0xff, 0xff, 0xff, 0xff, 0, 0, 0,  // screen, no colour table
            ',', 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0,                     // the picture
            2, 2, 0x44, 0x01, 0, ';'};
}

} // namespace zmtest
