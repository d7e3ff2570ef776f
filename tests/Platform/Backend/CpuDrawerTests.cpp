#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "Platform/Backend/Software/CpuDrawer.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/SpriteKit/ShapeNode.h"
#include "Support/DecodeGate.h"
#include "Support/Headless.h"

using namespace sk;
using backend::software::CpuDrawer;

namespace {

constexpr int kW = 96, kH = 80;

// A list whose scene points are the output pixels, on black.
DrawList pixelList() {
    DrawList list;
    list.viewSize = {double(kW), double(kH)};
    list.background = Color::black();
    return list;
}

// A quad of `size` centred at `centre`, turned by `angle`, as two triangles (the builder's order).
void addQuad(DrawList& list, Point centre, Size size, double angle, Color color,
             std::shared_ptr<const TextureSource> texture = nullptr) {
    const double c = std::cos(angle), s = std::sin(angle);
    const Point corner[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};  // bottom-left first, y down
    const Point uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) {
        double x = corner[i].x * size.width / 2, y = corner[i].y * size.height / 2;
        v[i] = DrawVertex{float(centre.x + x * c - y * s), float(centre.y + x * s + y * c), float(uv[i].x),
                          float(uv[i].y), color};
    }
    DrawItem item;
    item.texture = std::move(texture);
    item.firstVertex = uint32_t(list.vertices.size());
    item.vertexCount = 6;
    for (int i : {0, 1, 2, 0, 2, 3}) list.vertices.push_back(v[i]);
    list.items.push_back(item);
}

std::vector<uint32_t> draw(const DrawList& list) {
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    CpuDrawer drawer;
    drawer.draw(list, {pixels.data(), kW, kH, kW}, {0, 0, kW, kH});
    return pixels;
}

} // namespace

// Shapes sharing an edge (the two triangles of a quad, two abutting rectangles) cover each
// pixel once: a translucent colour shows one value throughout, with no seam and no gap.
TEST(CpuDrawer, TranslucentShapesBlendEachPixelOnce) {
    const Color half(1, 1, 1, 0.5f);
    struct Case {
        const char* name;
        double angle;
    };
    for (const Case& c : {Case{"axis-aligned", 0}, Case{"turned a little", 0.3}, Case{"turned much", 1.2}}) {
        SCOPED_TRACE(c.name);
        DrawList list = pixelList();
        addQuad(list, {47.3, 39.6}, {50.5, 35.25}, c.angle, half);
        std::set<uint32_t> values;
        int covered = 0;
        for (uint32_t p : draw(list)) {
            values.insert(p);
            covered += p != 0xff000000u;
        }
        EXPECT_EQ(values, (std::set<uint32_t>{0xff000000u, 0xff808080u}));
        EXPECT_NEAR(covered, 50.5 * 35.25, 2 * (50.5 + 35.25));
    }

    DrawList list = pixelList();
    addQuad(list, {20.5, 40}, {20.4, 30}, 0, half);  // x 10.3 ... 30.7
    addQuad(list, {40.45, 40}, {19.5, 30}, 0, half);  // x 30.7 ... 50.2
    std::vector<uint32_t> pixels = draw(list);
    for (int x = 11; x < 50; ++x) EXPECT_EQ(pixels[size_t(40 * kW + x)], 0xff808080u) << "x " << x;
}

// Vertices far off the pixels or not finite at all (a node flung away, a zero scale divided)
// leave the pixels as they were, whatever the path.
TEST(CpuDrawer, FarOffOrNonFiniteVerticesDrawNothing) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Point centre;
        Size size;
        double angle;
    };
    for (const Case& c : {Case{"far off", {1e12, -3e11}, {40, 30}, 0}, Case{"far off, turned", {-1e15, 1e15}, {40, 30}, 0.4},
                          Case{"huge", {0, 0}, {1e30, 1e30}, 0.4}, Case{"infinite", {inf, 10}, {40, 30}, 0},
                          Case{"not a number", {nan, 10}, {40, 30}, 0.4}, Case{"NaN size", {40, 40}, {nan, 30}, 0}}) {
        SCOPED_TRACE(c.name);
        DrawList list = pixelList();
        addQuad(list, c.centre, c.size, c.angle, Color::white());
        std::vector<uint32_t> pixels = draw(list);
        if (std::string(c.name) == "huge") {
            EXPECT_EQ(pixels[size_t(40 * kW + 40)], 0xffffffffu);  // covers everything
        } else {
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xff000000u), kW * kH);
        }
    }
}

// An axis-aligned quad is drawn as a blit: it must show the texels the triangles of the same
// quad, turned by a hair, show.
TEST(CpuDrawer, BlitsShowTheTexelsOfTheirTriangles) {
    fnd::Image image;
    image.width = 37, image.height = 23;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.rgba.insert(image.rgba.end(), {uint8_t(x * 7), uint8_t(y * 11), 0, 255});
    auto texture = TextureSource::make(std::move(image), "gradient");
    auto shot = [&](double angle) {
        DrawList list = pixelList();
        addQuad(list, {46.7, 41.2}, {71.3, 53.9}, angle, Color::white(), texture);
        return draw(list);
    };
    std::vector<uint32_t> blit = shot(0), triangles = shot(1e-7);
    int differ = 0;
    for (size_t i = 0; i < blit.size(); ++i) differ += blit[i] != triangles[i];
    EXPECT_LE(differ, kW * kH / 100);
    EXPECT_EQ(blit[size_t(41 * kW + 46)] & 0xffffu, (18u * 7) | (11u * 11) << 8);  // the middle texel
}

// A stroke texture along a many-segment arc, with soft edges and round caps (the continue
// popup's countdown ring) shows its colour along the whole arc.
TEST(CpuDrawer, DrawsAStrokeTextureAlongAnArc) {
    zmtest::Headless headless;
    auto scene = Scene::create({768, 1024});
    scene->backgroundColor = Color::black();
    auto ring = ShapeNode::create();
    Path arc;
    arc.addArc({0, 0}, 150, std::numbers::pi / 2, -std::numbers::pi, false);  // clockwise on screen
    ring->setPath(std::move(arc));
    ring->lineWidth = 15;
    ring->lineCap = LineCap::Round;
    ring->strokeColor = Color::white();
    ring->strokeTexture = Texture::fromImage(zmtest::solidImage(64, 16, Color(1, 0.6f, 0.1f)), 1.0);
    ring->isAntialiased = true;
    scene->addChild(ring);
    headless.present(scene);
    fnd::Image image = headless.screenshot(2.0);
    const double pixelsPerPoint = image.height / 1024.0;
    for (double angle = -0.9 * std::numbers::pi; angle < 0.45 * std::numbers::pi; angle += 0.2) {
        int x = int(image.width / 2 + 150 * std::cos(angle) * pixelsPerPoint);
        int y = int(image.height / 2 - 150 * std::sin(angle) * pixelsPerPoint);
        EXPECT_TRUE(zmtest::pixelAt(image, x, y).near({255, 153, 26, 255})) << "angle " << angle;
    }
    // The part the arc leaves out stays dark.
    EXPECT_EQ(zmtest::pixelAt(image, int(image.width / 2 + 150 * pixelsPerPoint * std::cos(0.75 * std::numbers::pi)),
                              int(image.height / 2 - 150 * pixelsPerPoint * std::sin(0.75 * std::numbers::pi))),
              (zmtest::Rgba{0, 0, 0, 255}));
}

// Smooth minification: an image shrunk to a quarter shows the mean of its texels once its
// smaller copies are made (on workers, started by the draws); until then the image itself.
TEST(CpuDrawer, ShrunkImagesAreSampledFromHalvedCopiesOnceMade) {
    fnd::Image checker;  // 8 x 8 texels, black and white alternating
    checker.width = checker.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t v = (x + y) % 2 ? 255 : 0;
            checker.rgba.insert(checker.rgba.end(), {v, v, v, 255});
        }
    auto source = TextureSource::make(checker, "checker");
    DrawList list = pixelList();
    addQuad(list, {20, 20}, {2, 2}, 0, Color::white(), source);  // 4 texels per pixel
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    CpuDrawer drawer;
    drawer.setSmoothMinification(true);
    auto at = [&] { return pixels[size_t(19) * kW + 19] & 0xff; };
    for (int i = 0; i < 3; ++i) {  // the half, then the quarter
        drawer.draw(list, {pixels.data(), kW, kH, kW}, {0, 0, kW, kH});
        ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    }
    drawer.draw(list, {pixels.data(), kW, kH, kW}, {0, 0, kW, kH});
    EXPECT_NEAR(int(at()), 128, 1);
    EXPECT_TRUE(source->halved()->halved()->isResident());

    CpuDrawer sharp;  // screenshots keep nearest texels
    sharp.draw(list, {pixels.data(), kW, kH, kW}, {0, 0, kW, kH});
    EXPECT_TRUE(at() == 0 || at() == 255);
}

// A draw waits for an image being decoded within its bound, however small the image; what is
// not there by then is left out (and drawn once decoded).
TEST(CpuDrawer, ImagesBeingDecodedAreWaitedForWithinTheBound) {
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    auto at = [&](int x, int y) { return pixels[size_t(y) * kW + size_t(x)] & 0xffffffu; };
    zmtest::DecodeGate gate;
    DrawList small = pixelList();
    addQuad(small, {10, 10}, {8, 8}, 0, Color::white(), zmtest::gatedSource(gate, Color::red()));

    CpuDrawer hasty;
    hasty.setTextureWait(0);
    hasty.draw(small, {pixels.data(), kW, kH, kW}, {0, 0, kW, kH});
    EXPECT_EQ(hasty.textureStats().missing, 1);
    EXPECT_EQ(at(10, 10), 0u) << "left out";

    CpuDrawer drawer;
    drawer.setTextureWait(30);
    std::thread opener([&] {  // once the draw has asked for the image
        gate.waitForDecoder();
        gate.openNow();
    });
    drawer.draw(small, {pixels.data(), kW, kH, kW}, {0, 0, kW, kH});
    opener.join();
    EXPECT_EQ(drawer.textureStats().missing, 0);
    EXPECT_EQ(at(10, 10), 0x0000ffu) << "waited for";
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
}

// A window's frames drawn only where they changed end up exactly as each frame drawn whole:
// items moving, turning, changing colour, coming, going, changing places in the order, under
// and over a masked crop layer, and an image that arrives frames after it was first drawn. A
// frame like the last draws nothing; a small move draws a small part of the view.
TEST(CpuDrawer, DrawingOnlyWhatChangedEndsAsTheWholeFrame) {
    fnd::Image stripes;  // 4 x 4 texels, rows red and half-transparent blue
    stripes.width = stripes.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) stripes.rgba.insert(stripes.rgba.end(), {uint8_t(y % 2 ? 0 : 255), 0, 255, uint8_t(y % 2 ? 128 : 255)});
    auto texture = TextureSource::make(stripes, "stripes");
    zmtest::DecodeGate gate;
    auto late = zmtest::gatedSource(gate, Color::green());

    auto frame = [&](int n) {
        DrawList list = pixelList();
        list.background = Color(0.1f, 0.2f, 0.3f);
        addQuad(list, {48, 40}, {70, 50}, 0, Color::white(), texture);                       // still
        addQuad(list, {10.0 + n * 3.5, 20}, {12, 9}, 0.1 * n, Color(1, 0.5f, 0, 0.7f));       // moving
        if (n % 3 != 1) addQuad(list, {70, 60}, {15, 15}, 0, Color(0, 1, 1, 0.5f), texture);  // coming and going
        addQuad(list, {30, 64}, {10, 10}, 0, n < 4 ? Color::red() : Color::blue());           // recoloured
        addQuad(list, {80, 12}, {10, 10}, 0, Color::white(), late);                           // decoded late
        // A crop layer masked by a turned quad, over which the still quad's twin is drawn first
        // or last (changing places in the order).
        CropLayer layer;
        layer.masked = true;
        DrawList scratch = list;
        const size_t before = list.items.size();
        addQuad(list, {60, 30}, {30, 30}, 0.05 * n, Color::white(), texture);
        addQuad(list, {60, 30}, {20, 20}, 0.7, Color::white());
        layer.content.push_back(list.items[before]);
        layer.mask.push_back(list.items[before + 1]);
        list.items.resize(before);
        list.layers.push_back(layer);
        DrawItem crop;
        crop.layer = 0;
        DrawItem twin = list.items[0];
        if (n % 2) list.items.push_back(twin), list.items.push_back(crop);
        else list.items.push_back(crop), list.items.push_back(twin);
        return list;
    };

    std::vector<uint32_t> window(size_t(kW) * kH);
    CpuDrawer drawer;
    drawer.setTextureWait(0);
    auto whole = [](const DrawList& list) {  // as the window's drawer, which waits for no image
        std::vector<uint32_t> pixels(size_t(kW) * kH);
        CpuDrawer fresh;
        fresh.setTextureWait(0);
        fresh.draw(list, {pixels.data(), kW, kH, kW}, {0, 0, kW, kH});
        return pixels;
    };
    auto drawChanged = [&](const DrawList& list) {
        size_t area = 0;
        for (const auto& box : drawer.drawChanged(list, {window.data(), kW, kH, kW}, {0, 0, kW, kH}))
            area += size_t(box.x1 - box.x0) * size_t(box.y1 - box.y0);
        return area;
    };
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        if (n == 3) {
            gate.openNow();
            ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
        }
        const DrawList list = frame(n);
        EXPECT_EQ(drawChanged(list) == size_t(kW) * kH, n == 0) << "drawn whole only at first";
        EXPECT_EQ(drawer.drewAll(), n == 0);
        ASSERT_EQ(window, whole(list));
        // Nothing changed, nothing drawn; but an image still missing is tried again.
        if (n < 3) EXPECT_EQ(drawChanged(list), size_t(12 * 12));
        else EXPECT_EQ(drawChanged(list), 0u);
    }

    // One small item moved a pixel: a small share of the view is drawn.
    DrawList list = pixelList();
    addQuad(list, {48, 40}, {70, 50}, 0, Color::white(), texture);
    addQuad(list, {20, 20}, {6, 6}, 0, Color::red());
    drawChanged(list);
    list.vertices[6].x += 1, list.vertices[7].x += 1, list.vertices[8].x += 1;
    list.vertices[9].x += 1, list.vertices[10].x += 1, list.vertices[11].x += 1;
    EXPECT_LT(drawChanged(list), size_t(kW) * kH / 20);
    EXPECT_EQ(window, whole(list));

    // New pixels, or pixels drawn over by someone else, are drawn whole.
    std::vector<uint32_t> other(size_t(kW) * kH);
    EXPECT_EQ(drawer.drawChanged(list, {other.data(), kW, kH, kW}, {0, 0, kW, kH}).size(), 1u);
    EXPECT_TRUE(drawer.drewAll());
    EXPECT_EQ(other, whole(list));
    std::fill(other.begin(), other.end(), 0u);
    drawer.forgetFrame();
    drawer.drawChanged(list, {other.data(), kW, kH, kW}, {0, 0, kW, kH});
    EXPECT_EQ(other, whole(list));
}

namespace {

std::shared_ptr<const TextureSource> onDemandSolid(const char* name, int side, Color color) {
    return TextureSource::onDemand(side, side, name, [side, color] { return std::optional(zmtest::solidImage(side, side, color)); });
}

// Restores the image budget it changes.
struct ScopedBudget {
    explicit ScopedBudget(size_t bytes) : saved(TextureSource::memoryBudget()) { TextureSource::setMemoryBudget(bytes); }
    ~ScopedBudget() {
        fnd::DispatchQueue::global().waitUntilIdle();
        TextureSource::setMemoryBudget(saved);
    }
    size_t saved;
};

} // namespace

// A window's frames keep the images they draw in memory whatever the budget, those of parts
// that are not drawn again included: whatever part of the frame changes later is drawn whole,
// never with an image left out. An image that frames no longer draw is the budget's again.
TEST(CpuDrawer, TheImagesOfTheFrameShownStayInMemory) {
    ScopedBudget budget(1);  // every image no frame draws goes as soon as another is made
    auto backdrop = onDemandSolid("backdrop", 8, Color::blue());
    auto frame = [&](int n, bool withBackdrop = true) {
        DrawList list = pixelList();
        if (withBackdrop) addQuad(list, {kW / 2.0, kH / 2.0}, {double(kW), double(kH)}, 0, Color::white(), backdrop);
        addQuad(list, {10.0 + 4 * n, 20}, {6, 6}, 0, Color::green());
        return list;
    };
    std::vector<uint32_t> window(size_t(kW) * kH);
    CpuDrawer drawer;
    drawer.setTextureWait(0);  // as the window's: what is not decoded by then is left out
    auto missing = [&](const DrawList& list) {
        drawer.drawChanged(list, {window.data(), kW, kH, kW}, {0, 0, kW, kH});
        return drawer.textureStats().missing;
    };
    missing(frame(0));
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    ASSERT_EQ(missing(frame(0)), 0);
    for (int n = 1; n < 4; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        ASSERT_TRUE(onDemandSolid("elsewhere", 8, Color::red())->pixels());  // made over the budget
        EXPECT_TRUE(backdrop->isResident());
        EXPECT_EQ(missing(frame(n)), 0);
        EXPECT_EQ(window, draw(frame(n)));
    }
    missing(frame(4, false));
    missing(frame(5, false));
    ASSERT_TRUE(onDemandSolid("elsewhere", 8, Color::red())->pixels());
    EXPECT_FALSE(backdrop->isResident());
}

// An image that cannot be decoded draws nothing and is not missed: no frame waits for it.
TEST(CpuDrawer, AnImageThatCannotBeDecodedIsNotMissed) {
    zmtest::DecodeGate gate;
    auto broken = TextureSource::onDemand(8, 8, "broken", [&gate] {
        gate.wait();
        return std::optional<fnd::Image>();
    });
    DrawList list = pixelList();
    addQuad(list, {20, 20}, {8, 8}, 0, Color::white(), broken);
    std::vector<uint32_t> window(size_t(kW) * kH);
    CpuDrawer drawer;
    drawer.setTextureWait(0);
    drawer.drawChanged(list, {window.data(), kW, kH, kW}, {0, 0, kW, kH});
    EXPECT_EQ(drawer.textureStats().missing, 1) << "on its way";
    gate.openNow();
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    drawer.drawChanged(list, {window.data(), kW, kH, kW}, {0, 0, kW, kH});
    EXPECT_EQ(drawer.textureStats().missing, 0);
}

// Smooth minification: an image that grows back from a quarter to half its size, whose half
// and full copies have gone meanwhile, is drawn from its quarter until its half is made, not
// left out.
TEST(CpuDrawer, AGrowingImageIsDrawnFromASmallerCopyUntilItsOwnIsMade) {
    zmtest::DecodeGate gate;
    std::atomic<bool> gated{false};  // decoding the image again waits for the gate
    auto source = TextureSource::onDemand(16, 16, "growing", [&] {
        if (gated) gate.wait();
        return std::optional(zmtest::solidImage(16, 16, Color::red()));
    });
    auto list = [&](double side) {
        DrawList l = pixelList();
        addQuad(l, {40, 40}, {side, side}, 0, Color::white(), source);
        return l;
    };
    std::vector<uint32_t> window(size_t(kW) * kH);
    CpuDrawer drawer;
    drawer.setTextureWait(0);
    drawer.setSmoothMinification(true);
    auto drawChanged = [&](const DrawList& l) {
        drawer.drawChanged(l, {window.data(), kW, kH, kW}, {0, 0, kW, kH});
        return drawer.textureStats().missing;
    };
    for (int i = 0; i < 4; ++i) {  // the image, its half, its quarter
        drawChanged(list(4));
        ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    }
    ASSERT_TRUE(source->halved()->halved()->isResident());
    source->release();
    source->halved()->release();
    gated = true;

    EXPECT_EQ(drawChanged(list(8)), 0);
    EXPECT_EQ(window[size_t(40) * kW + 40] & 0xffffffu, 0x0000ffu);
    gate.openNow();
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    EXPECT_TRUE(source->halved()->isResident()) << "made meanwhile";
}

// Smooth minification: an image shrunk to half that is not in memory is decoded once, for its
// half alone, which the draw waits for; the full-size pixels are neither kept nor counted, but
// what they showed is known (opaque: a cover for what lies under it).
TEST(CpuDrawer, AShrunkImageNotInMemoryIsMadeAsTheCopyItDrawsAlone) {
    std::atomic<int> decodes{0};
    auto source = TextureSource::onDemand(16, 16, "large", [&decodes] {
        ++decodes;
        return std::optional(zmtest::solidImage(16, 16, Color::red()));
    });
    DrawList list = pixelList();
    addQuad(list, {40, 40}, {8, 8}, 0, Color::white(), source);  // 2 texels per pixel
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    CpuDrawer drawer;
    drawer.setSmoothMinification(true);
    const size_t before = TextureSource::residentBytes();
    drawer.drawChanged(list, {pixels.data(), kW, kH, kW}, {0, 0, kW, kH});  // as a window draws
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    EXPECT_EQ(pixels[size_t(40) * kW + 40] & 0xffffffu, 0x0000ffu);
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(source->halved()->isResident());
    EXPECT_FALSE(source->isResident());
    EXPECT_TRUE(source->isOpaque());
    EXPECT_EQ(TextureSource::residentBytes() - before, size_t(8 * 8 * 4));
}

// Under an opaque rectangle kept from the last frame (a popup's backdrop), changes inside it
// draw nothing: they cannot show. Over it, beside it, or under a rectangle that lets light
// through, they are drawn; either way the pixels are those of the whole frame.
TEST(CpuDrawer, ChangesUnderAnOpaqueRectangleDrawNothing) {
    fnd::Image translucent = zmtest::solidImage(4, 4, Color::blue());
    translucent.rgba[3] = 254;
    struct Case {
        const char* name;
        std::shared_ptr<const TextureSource> cover;  // null: an opaque colour
        bool hides;
    };
    const Case cases[] = {{"opaque image", TextureSource::make(zmtest::solidImage(4, 4, Color::blue()), "backdrop"), true},
                          {"opaque colour", nullptr, true},
                          {"one texel lets light through", TextureSource::make(translucent, "glass"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = [&](int n) {
            DrawList list = pixelList();
            addQuad(list, {20.0 + n, 30}, {10, 10}, 0.1 * n, Color::red());                      // under
            addQuad(list, {40, 40}, {60, 50}, 0, c.cover ? Color::white() : Color::green(), c.cover);  // x 10...70
            addQuad(list, {40, 40}, {8, 8}, 0, Color::white());                                   // over
            addQuad(list, {85, 70}, {6, 6}, 0.2 * n, Color::red());                               // beside
            return list;
        };
        std::vector<uint32_t> window(size_t(kW) * kH);
        CpuDrawer drawer;
        drawer.drawChanged(frame(0), {window.data(), kW, kH, kW}, {0, 0, kW, kH});
        for (int n = 1; n < 4; ++n) {
            const auto& boxes = drawer.drawChanged(frame(n), {window.data(), kW, kH, kW}, {0, 0, kW, kH});
            bool underDrawn = false;
            for (const auto& box : boxes) underDrawn = underDrawn || (box.x0 < 30 && box.x1 > 12 && box.y0 < 40 && box.y1 > 20);
            EXPECT_EQ(underDrawn, !c.hides) << "frame " << n;
            EXPECT_FALSE(boxes.empty()) << "the item beside it is drawn";
            EXPECT_EQ(window, draw(frame(n)));
        }
    }
}

namespace {

// An axis-aligned rectangle of pixels over the list (an overlay's shape), as two triangles.
void addPixelRect(CpuDrawer::PixelItems& over, float x0, float y0, float x1, float y1, Color color,
                  CpuDrawer::Texels texels = {}, uint64_t texture = 0) {
    CpuDrawer::PixelItem item;
    item.firstVertex = uint32_t(over.vertices.size());
    item.vertexCount = 6;
    item.texels = texels;
    item.texture = texture;
    item.clip = {0, 0, kW, kH};
    const uint8_t r = Color::toByte(color.r), g = Color::toByte(color.g), b = Color::toByte(color.b), a = Color::toByte(color.a);
    const CpuDrawer::Vertex corner[4] = {{x0, y0, 0, 0, r, g, b, a}, {x1, y0, 1, 0, r, g, b, a},
                                         {x1, y1, 1, 1, r, g, b, a}, {x0, y1, 0, 1, r, g, b, a}};
    for (int i : {0, 1, 2, 0, 2, 3}) over.vertices.push_back(corner[i]);
    over.items.push_back(item);
}

} // namespace

// The application's views drawn over the list: drawn again only where they or what lies under
// them changed, so that a sheet standing over a still scene draws nothing; what an opaque
// panel hides is neither drawn again when it changes nor drawn at all (its image not even
// waited for). The pixels are always the whole frame's.
TEST(CpuDrawer, ItemsOverTheListDrawWhereTheyChangeAndNothingTheyHide) {
    const fnd::Image glyph = zmtest::solidImage(2, 2, Color::white());
    const CpuDrawer::Texels glyphTexels{glyph.rgba.data(), glyph.width, glyph.height};
    zmtest::DecodeGate never;
    auto hiddenImage = zmtest::gatedSource(never, Color::green());
    struct Frame {
        double moving;     // x of a quad of the scene beside the sheet, under the dimming
        double hiddenX;    // x of a quad wholly under the panel, which draws an image never decoded
        float textRight;   // the right edge of the sheet's "text"
        bool panel;        // an opaque panel over the left half
    };
    auto lists = [&](const Frame& f, DrawList& list, CpuDrawer::PixelItems& over) {
        list = pixelList();
        addQuad(list, {f.moving, 10}, {6, 6}, 0, Color::red());
        addQuad(list, {f.hiddenX, 50}, {8, 8}, 0, Color::white(), hiddenImage);
        over.clear();
        addPixelRect(over, 0, 0, kW, kH, Color::black().withAlpha(0.5f));              // dimming
        addPixelRect(over, 50, 30, 90, 70, Color(0.9f, 0.8f, 0.6f));                     // sheet
        addPixelRect(over, 55, 40, f.textRight, 48, Color::blue(), glyphTexels, 7);       // its text
        if (f.panel) addPixelRect(over, 0, 20, 48, kH, Color(0.1f, 0.1f, 0.3f));        // opaque panel
    };
    std::vector<uint32_t> window(size_t(kW) * kH);
    CpuDrawer drawer;
    drawer.setTextureWait(0);
    auto drawn = [&](const Frame& f) {
        DrawList list;
        CpuDrawer::PixelItems over;
        lists(f, list, over);
        int64_t area = 0;
        for (const auto& box : drawer.drawChanged(list, {window.data(), kW, kH, kW}, {0, 0, kW, kH}, &over))
            area += int64_t(box.x1 - box.x0) * (box.y1 - box.y0);
        std::vector<uint32_t> whole(size_t(kW) * kH);
        CpuDrawer fresh;
        fresh.setTextureWait(0);
        fresh.draw(list, {whole.data(), kW, kH, kW}, {0, 0, kW, kH}, &over);
        EXPECT_EQ(window, whole);
        return area;
    };
    const int64_t all = int64_t(kW) * kH;
    EXPECT_EQ(drawn({20, 20, 70, true}), all);
    EXPECT_EQ(drawer.textureStats().missing, 0) << "the image under the panel is not drawn";
    EXPECT_EQ(drawn({20, 20, 70, true}), 0) << "nothing changed";
    EXPECT_EQ(drawn({20, 24, 70, true}), 0) << "a change under the panel does not show";
    const int64_t moved = drawn({23, 24, 70, true});  // in the strip above the panel
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, all / 10);
    const int64_t text = drawn({23, 24, 80, true});
    EXPECT_GT(text, 0);
    EXPECT_LT(text, 40 * 40) << "less than the sheet";
    never.openNow();
    ASSERT_TRUE(fnd::DispatchQueue::global().waitUntilIdle());
    EXPECT_EQ(drawn({23, 24, 80, false}), 49 * (kH - 19)) << "where the panel was, a pixel around it";
}
