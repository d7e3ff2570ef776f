#include "Platform/Foundation/Image.h"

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
    const auto begin = reinterpret_cast<uintptr_t>(buffer.data() + buffer.size());
    const uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(buffer.data()) + buffer.capacity()) & ~(kHuge - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

std::optional<Image> Image::decodePNG(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    return sk::Backend::current().imageCodec().decode(bytes);
}

std::optional<Image> Image::readPNG(const std::string& path) {
    auto bytes = Files::readBytes(path);
    if (!bytes) return std::nullopt;
    return decodePNG(*bytes);
}

std::vector<uint8_t> Image::encodePNG() const {
    if (empty() || rgba.size() < size_t(width) * size_t(height) * 4) return {};
    return sk::Backend::current().imageCodec().encodePNG(*this);
}

bool Image::writePNG(const std::string& path) const {
    auto bytes = encodePNG();
    return !bytes.empty() && Files::writeBytesAtomically(path, bytes);
}

} // namespace fnd
