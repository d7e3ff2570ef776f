// One frame of a scene of N textured sprites, each running an action: the view's step
// (input, update, actions, physics, main queue) and the draw list. The per-node cost
// should stay flat as N grows.
#include <benchmark/benchmark.h>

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

void BM_Frame(benchmark::State& state) {
    const auto count = int(state.range(0));
    sk::View view({450, 800});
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
    view.presentScene(scene);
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

} // namespace
