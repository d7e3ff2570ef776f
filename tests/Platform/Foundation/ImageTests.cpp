/*
 * Checks the image codec through its public calls. gradient builds test pictures in memory,
 * encodePNG turns them into bytes, and decodePNG and readPNG read them back or refuse them. The
 * tests cover oversized or non-PNG input being refused, exact round trips of colour and alpha, a
 * write to disk and back, and empty or broken input giving no image.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Image.h"
#include "Support/HostileImages.h"
#include "Support/TempDir.h"

using fnd::Image;

namespace {

// Each pixel's channels come from its position, so neighbouring pixels differ. Red and green
// divide by w - 1 and h - 1, so both sides must be at least 2. For w = 3, red runs 0, 127, 255
// along a row.
Image gradient(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    // The size_t cast comes before the multiply so that sides near the bound cannot overflow int.
    img.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = uint8_t((x + y) & 0xff);
            p[3] = uint8_t((x * 7 + y * 3) & 0xff);  // alpha varies, including 0
        }
    return img;
}

} // namespace

// Outside bytes claiming a huge size are refused from their header, before any allocation:
// each of these would otherwise take gigabytes or end the program.
TEST(ImageTest, HugeOrForeignImagesAreRefusedUndecoded) {
    // A BMP header for a 2 x 2, 24-bit picture whose pixels start at byte 54. It is well formed,
    // so the refusal can only come from it not being PNG.
    std::vector<uint8_t> bmp{'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                             1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0x13, 0x0b, 0, 0, 0x13, 0x0b, 0, 0};
    // Each 2 x 2 row of 6 bytes is padded to 8, so 54 + 16 = 70 bytes.
    bmp.resize(70, 0x80);  // a whole 2 x 2 picture
    // Made by the real encoder, so the only thing wrong is the width.
    const auto wide = gradient(fnd::kMaxImageSide + 1, 2).encodePNG();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"RGBA PNG of 30000 x 30000", zmtest::pngClaiming(30000, 30000)},
        {"interlaced palette PNG of 60000 x 60000", zmtest::pngClaiming(60000, 60000, 3, 1)},
        {"PNG of 2^31 - 1 a side", zmtest::pngClaiming(0x7fffffff, 0x7fffffff)},
        {"real PNG one pixel over the bound", wide},
        {"GIF of 65535 x 65535", zmtest::hugeGif()},
        {"real BMP", bmp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Image::decodePNG(c.bytes));
    }
    // A side exactly at kMaxImageSide is accepted, so the bound is inclusive.
    auto atBound = Image::decodePNG(gradient(fnd::kMaxImageSide, 2).encodePNG());
    ASSERT_TRUE(atBound);
    EXPECT_EQ(atBound->width, fnd::kMaxImageSide);
    // A caller's own bound: 3 x 2 is refused under 2, taken at 3.
    const auto small = gradient(3, 2).encodePNG();
    // The second argument is the caller's own side limit; a width of 3 is over 2.
    EXPECT_FALSE(Image::decodePNG(small, 2));
    EXPECT_TRUE(Image::decodePNG(small, 3));
}

TEST(ImageTest, PngRoundTripKeepsEveryPixelAndAlpha) {
    struct Case {
        int w, h;
        bool opaque;  // written without alpha, read back with alpha 255
    };
    for (auto [w, h, opaque] : {Case{1, 1, false}, Case{3, 2, false}, Case{257, 31, false}, Case{257, 31, true}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (opaque ? " opaque" : ""));
        Image img = w == 1 ? Image{1, 1, {10, 20, 30, 40}} : gradient(w, h);
        if (opaque)
            for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
        auto bytes = img.encodePNG();
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes[1], 'P');
        // The colour type sits at offset 25. The offsets are signature 8, chunk length 4, chunk
        // type 4, width 4, height 4, bit depth 1: 8 + 4 + 4 + 4 + 4 + 1 = 25.
        EXPECT_EQ(bytes[25], opaque ? 2 : 6);  // the header's colour type: RGB or RGBA
        auto back = Image::decodePNG(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, h);
        EXPECT_EQ(back->rgba, img.rgba);
    }
}

TEST(ImageTest, WritePngIsReadBackFromDisk) {
    zmtest::TempDir dir;
    Image img = gradient(16, 9);
    ASSERT_TRUE(img.writePNG(dir.file("shots/a.png")));
    auto back = Image::readPNG(dir.file("shots/a.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(ImageTest, BadInputGivesNothing) {
    EXPECT_FALSE(Image::decodePNG({}));
    EXPECT_FALSE(Image::decodePNG({0x89, 'P', 'N', 'G', 1, 2, 3}));
    auto bytes = gradient(8, 8).encodePNG();
    // Halving drops the end of the data, so a truncated file must fail rather than give a partial
    // image.
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(Image::decodePNG(bytes));
    EXPECT_FALSE(Image::readPNG("/nonexistent/file.png"));
    EXPECT_TRUE(Image{}.encodePNG().empty());
    // A 2 x 2 picture needs 16 bytes, but only 3 are given.
    EXPECT_TRUE((Image{2, 2, {1, 2, 3}}.encodePNG().empty()));  // too few pixels for its size
}
