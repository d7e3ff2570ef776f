// One frame of a scene of N textured sprites, each running an action: the view's step
// (input, update, actions, physics, main queue) and the draw list. The per-node cost
// should stay flat as N grows. "Drawn": the same frame drawn into 900 x 1600 pixels by the
// software drawer (the screenshots' path), sprites turning, so mostly as triangles.
#include <benchmark/benchmark.h>

#include "Platform/Backend/Null/NullRenderer.h"
#include "Platform/Foundation/Image.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/View.h"

namespace {

sk::TexturePtr benchTexture() {
    fnd::Image image;
    image.width = image.height = 16;
    image.rgba.assign(16 * 16 * 4, 200);
    return sk::Texture::fromImage(std::move(image), 2.0);
}

std::shared_ptr<sk::Scene> spriteScene(int count) {
    auto scene = sk::Scene::create({768, 1024});
    auto texture = benchTexture();
    auto spin = sk::Action::repeatForever(sk::Action::rotateByAngle(3.14159, 1.0));
    for (int i = 0; i < count; ++i) {
        auto sprite = sk::SpriteNode::withTexture(texture);
        sprite->position = {double(i % 64) * 12 - 384, double(i / 64 % 80) * 12 - 480};
        sprite->zPosition = double(i % 7);
        sprite->runAction(spin);
        scene->addChild(sprite);
    }
    return scene;
}

void BM_Frame(benchmark::State& state) {
    const auto count = int(state.range(0));
    sk::View view({450, 800});
    view.presentScene(spriteScene(count));
    size_t items = 0;
    for (auto _ : state) {
        view.step();
        items = view.drawList().items.size();
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["per_node"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
    state.counters["draw_items"] = double(items);
}

BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameDrawn(benchmark::State& state) {
    sk::View view({450, 800});
    view.setRenderer(std::make_shared<backend::null::NullRenderer>());
    view.presentScene(spriteScene(int(state.range(0))));
    view.step();
    for (auto _ : state) {
        view.step();
        benchmark::DoNotOptimize(view.screenshot(2.0).rgba.data());
    }
}

BENCHMARK(BM_FrameDrawn)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
