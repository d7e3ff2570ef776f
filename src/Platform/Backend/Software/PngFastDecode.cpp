#include "Platform/Backend/Software/PngFastDecode.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace backend::software {

namespace {

constexpr uint32_t kMaxSide = fnd::kMaxImageSide;  // pixels

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Reverses a row's filter: `out` = `in` plus the filter's prediction from the row decoded so far
// and the previous row (`prev`, zeros above the first row). `Bpp` bytes a pixel, `n` a row.
template <int Bpp>
bool unfilterRow(int type, const uint8_t* in, uint8_t* out, const uint8_t* prev, size_t n) {
    switch (type) {
        case 0: std::memcpy(out, in, n); return true;
        case 1:
            for (size_t i = 0; i < Bpp; ++i) out[i] = in[i];
            for (size_t i = Bpp; i < n; ++i) out[i] = uint8_t(in[i] + out[i - Bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) out[i] = uint8_t(in[i] + prev[i]);
            return true;
        case 3:
            for (size_t i = 0; i < Bpp; ++i) out[i] = uint8_t(in[i] + (prev[i] >> 1));
            for (size_t i = Bpp; i < n; ++i) out[i] = uint8_t(in[i] + ((out[i - Bpp] + prev[i]) >> 1));
            return true;
        case 4:
            for (size_t i = 0; i < Bpp; ++i) out[i] = uint8_t(in[i] + prev[i]);
            for (size_t i = Bpp; i < n; ++i) {
                const int a = out[i - Bpp], b = prev[i], c = prev[i - Bpp];
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                out[i] = uint8_t(in[i] + predicted);
            }
            return true;
        default: return false;
    }
}

} // namespace

std::optional<fnd::Image> decodePngFast(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();

    // Chunks: the header first, then the image data (kept in place when it is one chunk).
    uint32_t width = 0, height = 0;
    int colorType = -1;
    std::vector<const uint8_t*> parts;
    std::vector<size_t> partSizes;
    size_t compressed = 0;
    bool ended = false;
    for (size_t at = 8; at + 12 <= size && !ended;) {
        const uint32_t length = be32(data + at);
        const uint8_t* type = data + at + 4;
        if (length > size - at - 12) return std::nullopt;
        const uint8_t* body = data + at + 8;
        if (at == 8) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return std::nullopt;
            width = be32(body);
            height = be32(body + 4);
            const int depth = body[8], compression = body[10], filter = body[11], interlace = body[12];
            colorType = body[9];
            if (depth != 8 || (colorType != 2 && colorType != 6) || compression != 0 || filter != 0 || interlace != 0)
                return std::nullopt;
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            parts.push_back(body);
            partSizes.push_back(length);
            compressed += length;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            return std::nullopt;  // a transparent colour key: libpng turns it into alpha
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        at += size_t(length) + 12;
    }
    if (colorType < 0 || parts.empty() || !ended) return std::nullopt;

    std::vector<uint8_t> joined;
    const uint8_t* stream = parts.front();
    if (parts.size() > 1) {
        joined.reserve(compressed);
        for (size_t i = 0; i < parts.size(); ++i) joined.insert(joined.end(), parts[i], parts[i] + partSizes[i]);
        stream = joined.data();
    }

    // The filtered rows are inflated into the tail of the output buffer; each is unfiltered into
    // a scratch row and widened into its place in the output, which never reaches past the start
    // of the next filtered row (a row of RGBA output is at most one byte a pixel longer than
    // its filtered row without the filter byte).
    const int bpp = colorType == 6 ? 4 : 3;
    const size_t stride = size_t(width) * size_t(bpp);
    const size_t outBytes = size_t(width) * size_t(height) * 4;
    const size_t filteredBytes = (stride + 1) * size_t(height);
    const size_t total = std::max(outBytes, filteredBytes);
    fnd::Image image;
    fnd::reserveImageBuffer(image.rgba, total);
    image.rgba.resize(total);
    uint8_t* filtered = image.rgba.data() + (total - filteredBytes);

    struct Inflater {
        libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        ~Inflater() {
            if (d) libdeflate_free_decompressor(d);
        }
    } inflater;
    size_t produced = 0;
    if (!inflater.d ||
        libdeflate_zlib_decompress(inflater.d, stream, compressed, filtered, filteredBytes, &produced) != LIBDEFLATE_SUCCESS ||
        produced != filteredBytes)
        return std::nullopt;

    std::unique_ptr<uint8_t[]> rows(new uint8_t[2 * stride]());
    uint8_t* prev = rows.get();
    uint8_t* cur = prev + stride;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* line = filtered + size_t(y) * (stride + 1);
        const bool ok = bpp == 4 ? unfilterRow<4>(line[0], line + 1, cur, prev, stride)
                                 : unfilterRow<3>(line[0], line + 1, cur, prev, stride);
        if (!ok) return std::nullopt;
        uint8_t* out = image.rgba.data() + size_t(y) * size_t(width) * 4;
        if (bpp == 4) {
            std::memcpy(out, cur, stride);
        } else {
            for (uint32_t x = 0; x < width; ++x, out += 4) {
                out[0] = cur[3 * x];
                out[1] = cur[3 * x + 1];
                out[2] = cur[3 * x + 2];
                out[3] = 255;
            }
        }
        std::swap(prev, cur);
    }
    image.rgba.resize(outBytes);
    image.width = int(width);
    image.height = int(height);
    return image;
}

} // namespace backend::software
