#include "Platform/Backend/Software/SdlImageCodec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>

#include "Platform/Backend/Software/PngFastDecode.h"

namespace backend::software {

namespace {

struct PngReader {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

// Everything after the decoder's setjmp, in a frame of its own: libpng's longjmp leaves it, so it
// holds nothing that needs destroying, and no local of the caller changes after its setjmp.
[[gnu::noinline]] void readPngRgba(png_structp png, png_infop info, PngReader& reader, fnd::Image& image,
                                   std::vector<png_bytep>& rows) {
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, png_size_t size) {
        auto* r = static_cast<PngReader*>(png_get_io_ptr(p));
        if (size > r->bytes->size() - r->at) png_error(p, "truncated");
        std::copy_n(r->bytes->data() + r->at, size, data);
        r->at += size;
    });
    png_set_user_limits(png, fnd::kMaxImageSide, fnd::kMaxImageSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);  // palette and low-bit grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque where the file has no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row layout");
    image.width = int(width);
    image.height = int(height);
    fnd::reserveImageBuffer(image.rgba, size_t(width) * size_t(height) * 4);
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    rows.resize(height);
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = image.rgba.data() + y * size_t(width) * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
}

// A PNG straight into RGBA rows (8 bits a channel, no gamma change): one buffer, no surface.
std::optional<fnd::Image> decodePngRgba(const std::vector<uint8_t>& bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, [](png_structp, png_const_charp) {});
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    PngReader reader{&bytes, 0};
    fnd::Image image;
    std::vector<png_bytep> rows;
    // libpng reports errors by a longjmp back to here.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return std::nullopt;
    }
    readPngRgba(png, info, reader, image, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

bool isPng(const std::vector<uint8_t>& bytes) { return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0; }

} // namespace

std::optional<fnd::Image> SdlImageCodec::decode(const std::vector<uint8_t>& bytes) {
    if (!isPng(bytes)) return std::nullopt;
    auto image = decodePngFast(bytes);
    if (!image) image = decodePngRgba(bytes);
    if (!image || image->empty()) return std::nullopt;
    return image;
}

std::vector<uint8_t> SdlImageCodec::encodePNG(const fnd::Image& image) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> out;
    std::vector<png_const_bytep> rows(size_t(image.height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = image.rgba.data() + y * size_t(image.width) * 4;
    // libpng reports errors by a longjmp back to here; nothing made below needs destroying.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* sink = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            sink->insert(sink->end(), data, data + size);
        },
        [](png_structp) {});
    // An opaque image (every screenshot) is written without its alpha: a quarter less to compress.
    bool opaque = true;
    for (size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Speed over size: screenshots are taken while playing. One filter for every row (Sub
    // suits flat game art), zlib's fastest level and run-length matches only (as small as
    // general matching on game art, and faster) keep a 900 x 1600 image well under 60 ms.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    out.reserve(image.rgba.size() / 4);
    png_write_info(png, info);
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the fourth byte of each pixel
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace backend::software
