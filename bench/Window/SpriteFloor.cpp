// The window's floor: a plain SDL program that draws 60 textured 128x128 sprites, moving, at 60
// frames a second into a window of the game's size, nothing else. What it costs (CPU, memory,
// the time from exec to its first frame) is what any window program pays here, and the game's
// window figures are read as ratios to it (bench/Window/WindowBench.cpp).
//
//   window-floor surface|renderer [--size WxH] [--seconds S]
//
// surface: each frame cleared and the sprites blended into the window's surface with SDL's
// blitter, then the surface shown (the window's own pixels, as the game's CPU drawer has them,
// not a texture of an OpenGL renderer); renderer: the same through an SDL_Renderer (the one
// SDL picks for the display) with the sprite as one texture.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int kSprites = 60;
constexpr int kSpriteSize = 128;

// A soft disc with a ring, straight alpha, as a sprite of the game would be.
SDL_Surface* makeSprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSpriteSize, kSpriteSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < kSpriteSize; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < kSpriteSize; ++x) {
            const double dx = x + 0.5 - kSpriteSize / 2.0, dy = y + 0.5 - kSpriteSize / 2.0;
            const double r = std::sqrt(dx * dx + dy * dy) / (kSpriteSize / 2.0);
            const double a = std::clamp((1.0 - r) * 8.0, 0.0, 1.0);
            uint8_t* p = row + x * 4;
            p[0] = uint8_t(120 + 100 * r);
            p[1] = uint8_t(200 - 120 * r);
            p[2] = uint8_t(60 + 60 * std::abs(std::sin(r * 9)));
            p[3] = uint8_t(std::lround(a * 255));
        }
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

// Where sprite `i` is in frame `frame` (its top-left corner) inside a `w` x `h` window.
SDL_Rect place(int i, long frame, int w, int h) {
    const double t = frame / 60.0 + i * 0.37;
    const double cx = (w - kSpriteSize) * (0.5 + 0.45 * std::sin(t * (0.7 + i * 0.013)));
    const double cy = (h - kSpriteSize) * (0.5 + 0.45 * std::cos(t * (0.5 + i * 0.011)));
    return {int(cx), int(cy), kSpriteSize, kSpriteSize};
}

int usage() {
    std::fprintf(stderr, "usage: window-floor surface|renderer [--size WxH] [--seconds S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    if (mode != "surface" && mode != "renderer") return usage();
    int width = 450, height = 800;
    double seconds = 0;  // 0: until closed or killed
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return usage();
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            return usage();
        }
    }
    if (mode == "surface") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("window-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Surface* sprite = makeSprite();
    if (!window || !sprite) {
        std::fprintf(stderr, "window-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    if (mode == "renderer") {
        renderer = SDL_CreateRenderer(window, -1, 0);
        texture = renderer ? SDL_CreateTextureFromSurface(renderer, sprite) : nullptr;
        if (!texture) {
            std::fprintf(stderr, "window-floor: %s\n", SDL_GetError());
            return 1;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }

    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto next = Clock::now();
    for (long n = 0; seconds <= 0 || Clock::now() < end; ++n) {
        SDL_Event event;
        bool quit = false;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
        if (quit) break;
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
            SDL_RenderClear(renderer);
            for (int i = 0; i < kSprites; ++i) {
                const SDL_Rect at = place(i, n, width, height);
                SDL_RenderCopy(renderer, texture, nullptr, &at);
            }
            SDL_RenderPresent(renderer);
        } else {
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            if (!surface) break;
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 60, 90));
            for (int i = 0; i < kSprites; ++i) {
                SDL_Rect at = place(i, n, width, height);
                SDL_BlitSurface(sprite, nullptr, surface, &at);
            }
            SDL_UpdateWindowSurface(window);
        }
        next += frame;
        const auto now = Clock::now();
        if (next < now) next = now;
        std::this_thread::sleep_until(next);
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sprite);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
