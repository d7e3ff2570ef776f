#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/View.h"

namespace ui {
class Application;
}

namespace drive {

struct Options {
    std::string dataDir;  // empty: a fresh temporary folder
    std::optional<uint32_t> seed;
    std::string device = "phone";
    std::string script;  // empty: standard input
};


// What the commands drive. This is the one place that decides how the program is started:
// the data folder, the random seed, and the application itself (its delegate and view
// controller over a view on the software renderer, the sound player recording), launched and
// active on the home scene as the program starts; `present` may put other scene files in it.
class Host {
public:
    explicit Host(const Options& options);
    ~Host();

    const Options& options() const { return options_; }
    sk::View& view() { return *view_; }
    ui::Application& application() { return *app_; }

    // Presents a scene file by name or path; throws CommandError when it cannot be loaded.
    void presentScene(const std::string& name);
    // A key press (names as the `key` command takes them) for the scenes: escape closes the
    // topmost popup, l opens the level chooser in the game scene, f2 the level editor on the
    // home scene.
    std::function<void(const std::string& key)> keyHandler;
    // Run first when the host shuts down, latest added first (commands' own resources).
    void atShutdown(std::function<void()> task) { shutdownTasks_.push_back(std::move(task)); }

private:
    Options options_;
    std::string temporaryDataDir_;
    std::unique_ptr<sk::View> view_;
    std::unique_ptr<ui::Application> app_;
    std::vector<std::function<void()>> shutdownTasks_;
};

} // namespace drive
