// Starting classic level 40 from a cold texture cache: the game scene loaded from its file and
// presented, the level built, one frame stepped and its draw list built ("Headless", what the
// driver pays), and that first frame drawn into 900 x 1600 pixels ("Drawn", every texture it
// shows decoded). "Restart" replays classic level 41 half a second into it, as the game-over
// popup's replay does: the run reset, the level's file read and the level built again, one frame
// stepped. "Screenshot" is a screenshot of a running level at 900 x 1600 with its PNG
// encoding, textures already in memory; "ScreenshotPixels" the same without the encoding.
// "DecodeBackdrop" decodes the level's 1536 x 2496 backdrop from its PNG bytes in memory;
// "DecodeBackdropFreshPages" does the same into memory new to the process each time, as in the
// window, where image buffers get pages of their own (run last: that allocation rule stays).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Image.h"
#include "Platform/Backend/Null/NullRenderer.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/SpriteKit/View.h"
#include "Scene/ZMGameScene.h"
#include "Support/ScratchDataFolder.h"

namespace {

constexpr int kLevel = 40;
// Not a boss level: its file is read at the restart, not after the boss banner.
constexpr int kRestartLevel = 41;

struct Start {
    std::unique_ptr<sk::View> view;
    std::shared_ptr<ZMGameScene> scene;
};

// A level presented in a new view and its first frame stepped, as the driver's `run classic N`.
Start startLevel(int level = kLevel) {
    bench::useScratchDataFolder();
    sk::Random::shared().seed(1);
    auto& data = ZMUserData::shared();
    data.clearCurrentGame();
    data.setCurScore(0);
    data.setCurLevel(level);
    data.setSecondChance(1);
    Start start;
    start.view = std::make_unique<sk::View>(sk::Size(450, 800));
    start.view->setRenderer(std::make_shared<backend::null::NullRenderer>());
    start.scene = ZMGameScene::loadFromFile();
    start.view->presentScene(start.scene);
    start.view->step();
    return start;
}

void LevelStart(benchmark::State& state, bool drawn) {
    for (auto _ : state) {
        state.PauseTiming();
        sk::Texture::purgeCache();  // the named textures go with their pixels
        state.ResumeTiming();
        Start start = startLevel();
        benchmark::DoNotOptimize(start.view->drawList().items.size());
        if (drawn) benchmark::DoNotOptimize(start.view->screenshot(2.0).rgba.data());
        state.PauseTiming();
        start = {};
        state.ResumeTiming();
    }
}

void Restart(benchmark::State& state) {
    Start start = startLevel(kRestartLevel);
    start.view->advance(0.5);
    auto node = start.scene->gameNode;
    if (!node || node->currentLevel != kRestartLevel) {
        state.SkipWithError("the run did not start at the restart level");
        return;
    }
    for (auto _ : state) {
        node->restartGame();
        start.view->step();
    }
}

void ScreenshotPixels(benchmark::State& state) {
    Start start = startLevel();
    start.view->advance(0.5);
    benchmark::DoNotOptimize(start.view->screenshot(2.0).rgba.data());
    for (auto _ : state) benchmark::DoNotOptimize(start.view->screenshot(2.0).rgba.data());
}

void Screenshot(benchmark::State& state) {
    Start start = startLevel();
    start.view->advance(0.5);
    benchmark::DoNotOptimize(start.view->screenshot(2.0).rgba.data());
    for (auto _ : state) {
        fnd::Image shot = start.view->screenshot(2.0);
        benchmark::DoNotOptimize(shot.encodePNG().data());
    }
}

void decodeBackdrop(benchmark::State& state, bool freshPages) {
    auto path = fnd::Bundle::main().pathForResource("ZM_Gameplay_Background", "png", "Textures");
    auto bytes = path ? fnd::Files::readBytes(*path) : std::nullopt;
    if (!bytes) {
        state.SkipWithError("no level backdrop in the bundle");
        return;
    }
    if (freshPages) {
        // The window's rule (SdlPlatform::open); the heap first hands back what earlier cases
        // left free in it, else image-sized blocks would still come from there.
        mallopt(M_MMAP_THRESHOLD, 256 << 10);
        mallopt(M_TRIM_THRESHOLD, 256 << 10);
        malloc_trim(0);
    }
    for (auto _ : state) benchmark::DoNotOptimize(fnd::Image::decodePNG(*bytes));
}

void DecodeBackdrop(benchmark::State& state) { decodeBackdrop(state, false); }
void DecodeBackdropFreshPages(benchmark::State& state) { decodeBackdrop(state, true); }

} // namespace

BENCHMARK_CAPTURE(LevelStart, Headless, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LevelStart, Drawn, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Restart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScreenshotPixels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeBackdrop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Screenshot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeBackdropFreshPages)->Unit(benchmark::kMillisecond)->UseRealTime();
