#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fnd {

// The largest width or height of an image the program decodes, in pixels; the largest
// shipped texture is well inside it.
inline constexpr int kMaxImageSide = 4096;

// 8-bit RGBA pixels, not premultiplied, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }

    // Files go through the back-end's codec (sk::Backend::imageCodec). PNG only: the size is
    // read from the header first and an image wider or higher than `maxSide` is refused before
    // anything is allocated for it; a decode that runs out of memory gives nothing too.
    static std::optional<Image> decodePNG(const std::vector<uint8_t>& bytes, int maxSide = kMaxImageSide);
    static std::optional<Image> readPNG(const std::string& path);
    std::vector<uint8_t> encodePNG() const;
    bool writePNG(const std::string& path) const;  // atomic: temporary file, then rename
};

// Width and height from a PNG's signature and header chunk (the first 24 bytes of the file);
// nothing when the bytes do not start a PNG or a side is 0 or over 2^31 - 1.
std::optional<std::pair<int, int>> pngHeaderSize(const uint8_t* bytes, size_t count);

// Gives `buffer` room for `bytes` (what it holds kept) and asks the system to back a large one
// with huge pages where it offers them: the first touch of a fresh image-sized buffer otherwise
// costs a page fault every 4 KiB, which on some machines takes longer than decoding into it.
void reserveImageBuffer(std::vector<uint8_t>& buffer, size_t bytes);

} // namespace fnd
