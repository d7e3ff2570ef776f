// One frame of play on the busiest level file (most obstacles and knives): the view's step
// (actions, physics with its contacts, main queue) and the draw list, with 0, 20 and 60 knives
// stuck in the turning target. The baseline is the same scene, same sprites and bodies, with
// every action removed: the target is turned directly to the angles the game's rotation gave it,
// frame by frame, and contacts go to a delegate that does nothing. "ratio" is the game's frame
// time over the baseline's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMLevelFile.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/SpriteKit/View.h"
#include "Scene/ZMGameScene.h"

namespace {

constexpr double kStep = sk::View::kStep;

// The level file with the most obstacles and knives.
const std::string& busiestLevel() {
    static const std::string name = [] {
        std::string best;
        size_t most = 0;
        for (const auto& candidate : ZMLevelFile::bundledNames()) {
            auto level = ZMLevelFile::load(candidate);
            if (!level) continue;
            const size_t weight = level->obstacles.size() + size_t(level->allKnifeCount());
            if (weight > most) {
                most = weight;
                best = candidate;
            }
        }
        return best;
    }();
    return name;
}

// Plays one level file as every level.
class FileLevelNode : public ZMGameNode {
public:
    void readLevelFile(int, bool) override {
        if (!ZMGameScene::current()) return;
        resetLevelGeometry();
        if (auto level = ZMLevelFile::load(busiestLevel())) buildLevel(*level);
    }
};

// The player state in a folder of its own for the whole program.
void useScratchDataFolder() {
    static bool done = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zmknife-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return false;
        fnd::Files::setDataDirectory(pattern);
        fnd::UserDefaults::standard().resetToFile(pattern + "/Preferences.json");
        ZMUserData::resetShared();
        ZMUserSetting::resetShared();
        return true;
    }();
    (void)done;
}

struct Play {
    std::unique_ptr<sk::View> view;
    std::shared_ptr<ZMGameScene> scene;
    std::shared_ptr<ZMGameNode> node;
};

// The busiest level grown in, with `stuck` knives spread around the target's rim.
Play startPlay(int stuck) {
    useScratchDataFolder();
    sk::Random::shared().seed(1);  // the same obstacles every time
    Play play;
    play.view = std::make_unique<sk::View>(sk::Size(450, 800));
    play.scene = ZMGameScene::loadFromFile();
    play.scene->makeGameNode = [] { return ZMGameNode::create<FileLevelNode>(); };
    play.view->presentScene(play.scene);
    play.node = play.scene->gameNode;
    play.view->advance(0.5);
    auto& node = *play.node;
    for (int i = 0; i < stuck; ++i) {
        auto knife = makeKnifeObstacle(ZMKnifeType::normal);
        const double angle = 2 * M_PI * i / stuck;
        knife->position = sk::Point(std::cos(angle), std::sin(angle)) * node.extraCircleDistance;
        knife->zRotation = angle + M_PI / 2;
        knife->hasPunc = true;
        node.mainCircle->addChild(knife);
    }
    play.view->step();
    return play;
}

class IgnoreContacts : public sk::PhysicsContactDelegate {
public:
    void didBeginContact(const sk::PhysicsContact&) override {}
};

// The target's angle after each of `frames` frames of the game's rotation.
std::vector<double> recordRotation(Play& play, int frames) {
    std::vector<double> angles;
    for (int i = 0; i < frames; ++i) {
        play.view->step();
        angles.push_back(play.node->mainCircle->zRotation);
    }
    return angles;
}

void removeActionsInTree(sk::Node& node) {
    node.removeAllActions();
    for (const auto& child : node.children()) removeActionsInTree(*child);
}

void addCounters(benchmark::State& state, const Play& play) {
    state.counters["nodes"] = [&] {
        int count = 0;
        play.scene->enumerateChildNodes("//*", [&](const sk::NodePtr&, bool&) { ++count; });
        return double(count);
    }();
    state.counters["bodies"] = double(play.scene->physicsWorld->bodyCount());
    state.counters["draw_items"] = double(play.view->drawList().items.size());
}

// The same sprites and bodies without actions: the target is turned by hand.
struct Baseline {
    Play play;
    std::vector<double> angles;
    std::shared_ptr<IgnoreContacts> contacts = std::make_shared<IgnoreContacts>();
    size_t frame = 0;

    Baseline(int stuck, std::vector<double> rotation) : play(startPlay(stuck)), angles(std::move(rotation)) {
        removeActionsInTree(*play.scene);
        play.scene->physicsWorld->contactDelegate = contacts;
    }
    size_t step() {
        play.node->mainCircle->zRotation = angles[frame++ % angles.size()];
        play.view->step();
        return play.view->drawList().items.size();
    }
};

double baselineFrameSeconds(int stuck, std::vector<double> rotation, int frames) {
    Baseline baseline(stuck, std::move(rotation));
    const auto start = std::chrono::steady_clock::now();
    size_t items = 0;
    for (int i = 0; i < frames; ++i) items += baseline.step();
    benchmark::DoNotOptimize(items);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    baseline.play.view->presentScene(nullptr);
    return seconds / frames;
}

void BM_GameFrame(benchmark::State& state) {
    const int stuck = int(state.range(0));
    Play play = startPlay(stuck);
    std::vector<double> rotation;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        play.view->step();
        benchmark::DoNotOptimize(play.view->drawList().items.size());
        rotation.push_back(play.node->mainCircle->zRotation);
    }
    const double game =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(rotation.size());
    addCounters(state, play);
    state.SetLabel(busiestLevel());
    play.view->presentScene(nullptr);

    const int frames = int(rotation.size());
    const double baseline = baselineFrameSeconds(stuck, std::move(rotation), std::max(frames, 200));
    state.counters["baseline_us"] = baseline * 1e6;
    state.counters["ratio"] = game / baseline;
}

void BM_BaselineFrame(benchmark::State& state) {
    const int stuck = int(state.range(0));
    std::vector<double> rotation;
    {
        Play game = startPlay(stuck);
        rotation = recordRotation(game, 600);
        game.view->presentScene(nullptr);
    }
    Baseline baseline(stuck, std::move(rotation));
    for (auto _ : state) benchmark::DoNotOptimize(baseline.step());
    addCounters(state, baseline.play);
    baseline.play.view->presentScene(nullptr);
}

BENCHMARK(BM_GameFrame)->Arg(0)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineFrame)->Arg(0)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace
