// zmknife: opens the game window on the home scene and runs the frame loop until it is closed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "App/AppDelegate.h"
#include "Editor/View/ZMEStoryboard.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Backend/Sdl/SdlBackend.h"
#include "Platform/Core/Backend.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/Haptics.h"
#include "Platform/Services/URLOpener.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/UIKit/Application.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMSceneClasses.h"

namespace {

constexpr const char* kAppName = "zmknife";  // the window's title and the data folder's name
constexpr const char* kUsage =
    "usage: zmknife [--device phone|tall|tablet] [--data-dir DIR] [--seed N] [--editor]\n";

struct Options {
    std::string device = "phone";
    std::string dataDir;
    std::string seed;
    bool editor = false;  // opens the level editor's level list over the game
};

// False (after printing why) for an unknown option or a missing value.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--editor") {
            options.editor = true;
            continue;
        }
        std::string* target = arg == "--device" ? &options.device
                            : arg == "--data-dir" ? &options.dataDir
                            : arg == "--seed" ? &options.seed
                            : nullptr;
        if (!target || i + 1 >= argc) {
            std::fprintf(stderr, "%s", kUsage);
            return false;
        }
        *target = argv[++i];
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    auto device = sk::DevicePreset::named(options.device);
    if (!device) {
        std::fprintf(stderr, "unknown device '%s'\n%s", options.device.c_str(), kUsage);
        return 2;
    }
    fnd::Files::setApplicationName(kAppName);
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

    backend::sdl::install();
    auto platform = sk::Backend::current().createPlatform(*device, kAppName);
    if (!platform) return 1;
    registerSceneClasses();
    svc::Haptics::enableGameControllers();
    svc::URLOpener::setUsesDesktopOpener(true);
    svc::Analytics::setWritesFile(true);
    ui::Application app(*platform);
    app.delegate = std::make_shared<AppDelegate>();
    // The root controller presents the home scene when its view loads.
    app.window()->setRootViewController(std::make_shared<GameViewController>());
    app.launch();
    if (options.editor) ZMEStoryboard::presentEditor();
    // F2 on the home scene opens the level editor.
    platform->onKey = [](const sk::KeyEvent& key) {
        if (key.down && !key.repeat && key.name == "F2") ZMEStoryboard::openFromHomeScene();
    };
    platform->run();
    app.terminate();
    // The scenes go while everything they report through is still there.
    GameViewController::setShared(nullptr);
    ZMUserData::shared().eggDelegate.events = {};
    return 0;
}
