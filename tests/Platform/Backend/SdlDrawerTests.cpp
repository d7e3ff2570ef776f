// The renderer-texture drawer on SDL's software renderer (no window needed).
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "Platform/Backend/Software/SdlDrawer.h"
#include "Platform/SpriteKit/Texture.h"
#include "Support/Headless.h"

using namespace sk;
using backend::software::SdlDrawer;

namespace {

constexpr int kSide = 32;

// One quad covering the whole kSide x kSide view, showing `texture`.
DrawList fullQuad(std::shared_ptr<const TextureSource> texture) {
    DrawList list;
    list.viewSize = {double(kSide), double(kSide)};
    list.background = Color::black();
    const float s = float(kSide);
    const DrawVertex v[4] = {{0, s, 0, 1, Color::white()}, {s, s, 1, 1, Color::white()}, {s, 0, 1, 0, Color::white()},
                             {0, 0, 0, 0, Color::white()}};
    for (int i : {0, 1, 2, 0, 2, 3}) list.vertices.push_back(v[i]);
    DrawItem item;
    item.texture = std::move(texture);
    item.vertexCount = 6;
    list.items.push_back(item);
    return list;
}

struct SoftwareTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t centre() const {
        return static_cast<const uint32_t*>(surface->pixels)[size_t(kSide / 2) * size_t(surface->pitch / 4) + kSide / 2];
    }
};

} // namespace

// A large image goes up in bands of whole rows within each draw's budget and is drawn only
// once complete; a small one goes up whole even when the budget is spent.
TEST(SdlDrawer, LargeImagesGoUpInBandsAndShowOnceComplete) {
    SoftwareTarget target;
    ASSERT_TRUE(target.renderer) << SDL_GetError();
    SdlDrawer drawer(target.renderer);
    const size_t rowBytes = 256 * 4;
    drawer.setUploadBudget(300 * rowBytes);
    auto large = TextureSource::make(zmtest::solidImage(256, 1024, Color::red()), "large");  // 1 MiB
    const DrawList list = fullQuad(large);
    const SDL_Rect all{0, 0, kSide, kSide};
    for (int band = 0; band < 3; ++band) {
        drawer.draw(list, all);
        EXPECT_EQ(drawer.textureStats().uploads, 1);
        EXPECT_EQ(drawer.textureStats().uploadBytes, 300 * rowBytes);
        EXPECT_EQ(drawer.textureStats().missing, 1);
        EXPECT_EQ(target.centre() & 0xffffffu, 0u) << "not drawn while incomplete (band " << band << ")";
    }
    drawer.draw(list, all);
    EXPECT_EQ(drawer.textureStats().uploadBytes, 124 * rowBytes);
    EXPECT_EQ(drawer.textureStats().missing, 0);
    EXPECT_EQ(target.centre() & 0xffffffu, 0x0000ffu);
    drawer.draw(list, all);
    EXPECT_EQ(drawer.textureStats().uploads, 0) << "uploaded once";

    drawer.setUploadBudget(0);
    auto small = TextureSource::make(zmtest::solidImage(64, 64, Color::green()), "small");  // 16 KiB
    drawer.draw(fullQuad(small), all);
    EXPECT_EQ(drawer.textureStats().missing, 0);
    EXPECT_EQ(target.centre() & 0xffffffu, 0x00ff00u);
}
