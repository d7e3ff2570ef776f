#include "Platform/Foundation/Image.h"

#include "Platform/Core/Backend.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/ImageCodec.h"

namespace fnd {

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
