// Level files that travel by mail, read by the level editor: "Open" loads the level into the
// editor's model, as the level list opens it; "PlayTest" also turns the model into the level the
// game node builds, as each level of a play-test does. The files: a level filling the bound on a
// level file's size with obstacles ("BoundObstacles"), with rotation steps ("BoundSteps") or
// with empty objects as rotation steps, each a step to the editor ("BoundEmptySteps"), and levels of a million and three million obstacles (about 23 MB and 70 MB), which are
// refused. The counter "peakHeapMB" is the most heap that one iteration held beyond what was
// held before it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "Editor/ZMEInfo.h"
#include "Editor/ZMEJson.h"
#include "GameItem/ZMLevelFile.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Support/ScratchDataFolder.h"

namespace {

std::atomic<size_t> heapNow{0}, heapPeak{0};

void* allocate(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const size_t now = heapNow += malloc_usable_size(p);
    for (size_t peak = heapPeak; now > peak && !heapPeak.compare_exchange_weak(peak, now);) {
    }
    return p;
}

void release(void* p) {
    if (!p) return;
    heapNow -= malloc_usable_size(p);
    std::free(p);
}

} // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }

namespace {

constexpr int kLevel = 4;

// A level file of `count` copies of `entry` in `array`, or as many as the size bound takes.
std::string levelText(const std::string& array, const std::string& entry, long count) {
    const std::string head = R"({"targets": [{"angle": 270, "count": 3}], ")" + array + R"(": [)", tail = "]}";
    if (count < 0) count = long((ZMLevelFile::maxFileBytes - head.size() - tail.size() + 1) / (entry.size() + 1));
    std::string text = head;
    text.reserve(head.size() + size_t(count) * (entry.size() + 1) + tail.size());
    for (long i = 0; i < count; ++i) (text += i ? "," : "") += entry;
    return text + tail;
}

void LevelFile(benchmark::State& state, const std::string& array, const std::string& entry, long count,
               bool playTest) {
    bench::useScratchDataFolder();
    const std::string text = levelText(array, entry, count);
    if (!fnd::Files::writeTextAtomically(ZMEJson::filePath(ZMEInfo::fileName(kLevel)).value_or(""), text)) {
        state.SkipWithError("the level file could not be written");
        return;
    }
    auto previous = fnd::EventLog::setSink([](const std::string&, const fnd::Dictionary&) {});
    double peak = 0;
    for (auto _ : state) {
        ZMEInfo model;
        model.level = kLevel;
        heapPeak = heapNow.load();
        const size_t before = heapNow;
        model.loadLevel();
        if (playTest) benchmark::DoNotOptimize(ZMLevelFile::read(model.levelDictionary()));
        peak = std::max(peak, double(heapPeak - before) / 1e6);
        benchmark::DoNotOptimize(model.obstacleArr.size());
    }
    fnd::EventLog::setSink(previous);
    state.counters["fileMB"] = double(text.size()) / 1e6;
    state.counters["peakHeapMB"] = peak;
}

const std::string kObstacle = R"({"type":3,"angle":12,"ratio":100,"state":0,"timeUp":0,"timeDown":0,"delay":0})";
const std::string kSmallObstacle = R"({"type":3,"angle":12})";
const std::string kStep = R"({"angle":90,"direction":1,"speed":2,"timingMode":0})";

BENCHMARK_CAPTURE(LevelFile, OpenBoundObstacles, "obstacles", kObstacle, -1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFile, OpenBoundSteps, "rotate_array", kStep, -1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFile, OpenBoundEmptySteps, "rotate_array", "{}", -1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFile, Open23MB, "obstacles", kSmallObstacle, 1000000, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFile, Open70MB, "obstacles", kSmallObstacle, 3000000, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFile, PlayTestBoundObstacles, "obstacles", kObstacle, -1, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFile, PlayTestBoundSteps, "rotate_array", kStep, -1, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFile, PlayTestBoundEmptySteps, "rotate_array", "{}", -1, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFile, PlayTest23MB, "obstacles", kSmallObstacle, 1000000, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFile, PlayTest70MB, "obstacles", kSmallObstacle, 3000000, true)->Unit(benchmark::kMillisecond);

} // namespace
