// zmknife: opens the game window, starts a classic run and runs the frame loop until it is closed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "App/AppDelegate.h"
#include "Platform/Core/Platform.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/Haptics.h"
#include "Platform/Services/URLOpener.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/View.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/SpriteView.h"
#include "SMSDK/SMViewController.h"
#include "Scene/ZMGameScene.h"

namespace {

constexpr const char* kUsage =
    "usage: zmknife [--device phone|tall|tablet] [--data-dir DIR] [--seed N] [--scene NAME]\n";

struct Options {
    std::string device = "phone";
    std::string dataDir;
    std::string seed;
    std::string scene;
};

// False (after printing why) for an unknown option or a missing value.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string* target = arg == "--device" ? &options.device
                            : arg == "--data-dir" ? &options.dataDir
                            : arg == "--seed" ? &options.seed
                            : arg == "--scene" ? &options.scene
                            : nullptr;
        if (!target || i + 1 >= argc) {
            std::fprintf(stderr, "%s", kUsage);
            return false;
        }
        *target = argv[++i];
    }
    return true;
}

// The root controller: shows the start scene in the 2D view once its view has loaded.
class ShellViewController : public SMViewController {
public:
    explicit ShellViewController(sk::ScenePtr scene) : scene_(std::move(scene)) {}
    void viewDidLoad() override {
        SMViewController::viewDidLoad();
        if (auto* view = dynamic_cast<ui::SpriteView*>(this->view().get()))
            SMViewController::presentSizedScene(scene_, view->skView());
    }

private:
    sk::ScenePtr scene_;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    auto device = sk::DevicePreset::named(options.device);
    if (!device) {
        std::fprintf(stderr, "unknown device '%s'\n%s", options.device.c_str(), kUsage);
        return 2;
    }
    if (!options.dataDir.empty()) fnd::Files::setDataDirectory(options.dataDir);
    if (!options.seed.empty()) {
        char* end = nullptr;
        unsigned long long seed = std::strtoull(options.seed.c_str(), &end, 10);
        if (!end || *end != '\0') {
            std::fprintf(stderr, "--seed takes a decimal number\n");
            return 2;
        }
        sk::Random::shared().seed(seed);
    }

    auto platform = sk::Platform::create(sk::Platform::Backend::Sdl, *device, "zmknife");
    if (!platform) return 1;
    ZMGameScene::registerClasses();
    svc::Haptics::enableGameControllers();
    svc::URLOpener::setUsesDesktopOpener(true);
    svc::Analytics::setWritesFile(true);
    ui::Application app(*platform);

    sk::ScenePtr scene;
    if (!options.scene.empty()) {
        scene = sk::loadScene(options.scene);
        if (!scene) fnd::consoleLog("Scene '" + options.scene + "' could not be loaded");
    }
    if (!scene) scene = ZMGameScene::loadFromFile();
    if (!scene) {
        fnd::consoleLog("The game scene could not be loaded");
        return 1;
    }
    app.delegate = std::make_shared<AppDelegate>();
    app.window()->setRootViewController(std::make_shared<ShellViewController>(scene));
    app.launch();
    platform->run();
    app.terminate();
    return 0;
}
