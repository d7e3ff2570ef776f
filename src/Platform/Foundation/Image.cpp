/*
 * Decodes and encodes PNG images through the back-end's image codec, and reserves pixel buffers
 * with huge-page advice. decodePNG reads the size from the 24-byte header before the codec
 * allocates anything. readPNG and writePNG add file access: a plain read through Files::readBytes,
 * and an atomic write through Files::writeBytesAtomically.
 */
#include "Platform/Foundation/Image.h"

#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "Platform/Core/Backend.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/ImageCodec.h"

namespace fnd {

void reserveImageBuffer(std::vector<uint8_t>& buffer, size_t bytes) {
    if (bytes <= buffer.capacity()) return;
    buffer.reserve(bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only whole huge pages inside the buffer, and only before they are first touched.
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    // The advised range starts after what the buffer already holds, since those pages are touched.
    // It is rounded inward to whole 2 MiB pages. For example, with data at 0x1000000, size 0 and
    // capacity 5 MiB, first is 0x1000000 and last is 0x1400000, so 4 MiB are advised.
    const auto begin = reinterpret_cast<uintptr_t>(buffer.data() + buffer.size());
    const uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(buffer.data()) + buffer.capacity()) & ~(kHuge - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

std::optional<std::pair<int, int>> pngHeaderSize(const uint8_t* bytes, size_t count) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the 8-byte signature, the 4-byte chunk length, "IHDR" at offset 12, then
    // the big-endian width and height.
    if (count < 24 || std::memcmp(bytes, kSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    const uint32_t w = be32(16), h = be32(20);
    // The 2^31 - 1 cap keeps the int conversion below exact.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
    return std::pair{int(w), int(h)};
}

std::optional<Image> Image::decodePNG(const std::vector<uint8_t>& bytes, int maxSide) {
    const auto size = pngHeaderSize(bytes.data(), bytes.size());
    if (!size || size->first > maxSide || size->second > maxSide) return std::nullopt;
    try {
        return sk::Backend::current().imageCodec().decode(bytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<Image> Image::readPNG(const std::string& path) {
    auto bytes = Files::readBytes(path);
    if (!bytes) return std::nullopt;
    return decodePNG(*bytes);
}

std::vector<uint8_t> Image::encodePNG() const {
    // The product is taken in size_t so that large sides cannot overflow int. A pixel vector too
    // short for width*height*4 bytes gives no bytes rather than reaching the codec.
    if (empty() || rgba.size() < size_t(width) * size_t(height) * 4) return {};
    return sk::Backend::current().imageCodec().encodePNG(*this);
}

bool Image::writePNG(const std::string& path) const {
    auto bytes = encodePNG();
    // Empty encoder output returns false without touching the file.
    return !bytes.empty() && Files::writeBytesAtomically(path, bytes);
}

} // namespace fnd
