#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fnd {

// 8-bit RGBA pixels, not premultiplied, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }

    // Files go through the back-end's codec (sk::Backend::imageCodec); decodePNG reads any format
    // it reads (downloaded icons come as PNG or JPEG).
    static std::optional<Image> decodePNG(const std::vector<uint8_t>& bytes);
    static std::optional<Image> readPNG(const std::string& path);
    std::vector<uint8_t> encodePNG() const;
    bool writePNG(const std::string& path) const;  // atomic: temporary file, then rename
};

// Gives `buffer` room for `bytes` (what it holds kept) and asks the system to back a large one
// with huge pages where it offers them: the first touch of a fresh image-sized buffer otherwise
// costs a page fault every 4 KiB, which on some machines takes longer than decoding into it.
void reserveImageBuffer(std::vector<uint8_t>& buffer, size_t bytes);

} // namespace fnd
