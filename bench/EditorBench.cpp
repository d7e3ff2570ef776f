// The level editor with a long saved list (the argument: 1,000 or 100,000 levels). "Open"
// presents the level list over the game and draws it at 900 x 1600, as the window's first frame
// of it; "OpenAndAdd" then presses the add button and draws the new level's screen, as a
// designer adding a level. The list is stored once; each run opens a new editor on it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Editor/View/ZMELevelListViewController.h"
#include "Editor/View/ZMEStoryboard.h"
#include "Editor/ZMEInfo.h"
#include "Editor/ZMEUserData.h"
#include "Platform/Core/Backend.h"
#include "Platform/SpriteKit/View.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/NavigationController.h"
#include "Support/ScratchDataFolder.h"

namespace {

// A launched application on a phone's screen, with an empty controller under the editor.
struct Desk {
    std::unique_ptr<sk::View> view = std::make_unique<sk::View>(sk::Size(450, 800));
    std::unique_ptr<ui::Application> app;

    explicit Desk(int levels) {
        bench::useScratchDataFolder();
        std::vector<int> numbers(static_cast<size_t>(levels));
        for (int i = 0; i < levels; ++i) numbers[size_t(i)] = i + 1;
        ZMEUserData::resetShared();
        ZMEUserData::shared().levelFiles = std::move(numbers);
        ZMEUserData::shared().saveLevelFiles();
        view->setRenderer(sk::Backend::current().makeSoftwareRenderer());
        app = std::make_unique<ui::Application>(*view);
        app->window()->setRootViewController(std::make_shared<ui::ViewController>());
        app->launch();
    }
};

void EditorOpen(benchmark::State& state, bool add) {
    Desk desk(int(state.range(0)));
    for (auto _ : state) {
        auto nav = ZMEStoryboard::presentEditor();
        benchmark::DoNotOptimize(desk.view->screenshot(2.0).rgba.data());
        if (add) {
            std::static_pointer_cast<ZMELevelListViewController>(nav->viewControllers().front())->addButtonClicked();
            benchmark::DoNotOptimize(desk.view->screenshot(2.0).rgba.data());
            if (ZMEInfo::shared().level != int(state.range(0)) + 1) state.SkipWithError("add gave another number");
        }
        state.PauseTiming();
        nav->dismissViewController(false);
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(EditorOpen, Open, false)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpen, OpenAndAdd, true)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
