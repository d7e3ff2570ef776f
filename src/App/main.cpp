// zmknife: opens the game window on the home scene and runs the frame loop until it is closed.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "App/AppDelegate.h"
#include "App/AppKeys.h"
#include "Editor/View/ZMEStoryboard.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Backend/Sdl/SdlBackend.h"
#include "Platform/Core/Backend.h"
#include "Platform/Core/Platform.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DataFolderLock.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/HTTPClient.h"
#include "Platform/Services/Haptics.h"
#include "Platform/Services/URLOpener.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/UIKit/Application.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMSceneClasses.h"

namespace {

constexpr const char* kAppName = "zmknife";  // the window's title and the data folder's name
constexpr const char* kUsage =
    "usage: zmknife [--device phone|tall|tablet] [--data-dir DIR] [--seed N] [--scene home|game] [--editor]\n"
    "               [--help] [--version]\n";

constexpr const char* kOptions =
    "  --device NAME    the screen to show: phone (450x800 points, the default), tall (414x896)\n"
    "                   or tablet (768x1024)\n"
    "  --data-dir DIR   keep the player's data in DIR (default: $XDG_DATA_HOME/zmknife)\n"
    "  --seed N         start the random numbers from N, a whole number below 2^64\n"
    "  --scene NAME     the first scene: home (the default) or game (a classic run)\n"
    "  --editor         open the level editor's level list over the game\n"
    "  --help           print this text and exit\n"
    "  --version        print the version and exit\n";

struct Options {
    std::string device = "phone";
    std::string dataDir;
    std::string seed;
    std::string scene = "home";
    bool editor = false;  // opens the level editor's level list over the game
    bool help = false;
    bool version = false;
};

// False (after printing why and the usage) for an unknown option, a missing value or a value
// out of its set.
bool parse(int argc, char** argv, Options& options) {
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "zmknife: %s\n%s", why.c_str(), kUsage);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        bool* flag = arg == "--editor"    ? &options.editor
                   : arg == "--help" || arg == "-h" ? &options.help
                   : arg == "--version" ? &options.version
                   : nullptr;
        if (flag) {
            if (inlineValue) return fail("option '" + arg + "' takes no value");
            *flag = true;
            continue;
        }
        std::string* target = arg == "--device" ? &options.device
                            : arg == "--data-dir" ? &options.dataDir
                            : arg == "--seed" ? &options.seed
                            : arg == "--scene" ? &options.scene
                            : nullptr;
        if (!target) return fail("unknown option '" + arg + "'");
        if (inlineValue) {
            *target = *inlineValue;
        } else {
            if (i + 1 >= argc) return fail("option '" + arg + "' needs a value");
            *target = argv[++i];
        }
        if (target->empty()) return fail("option '" + arg + "' needs a value");
    }
    if (!sk::DevicePreset::named(options.device))
        return fail("unknown device '" + options.device + "' (phone, tall or tablet)");
    if (options.scene != "home" && options.scene != "game")
        return fail("unknown scene '" + options.scene + "' (home or game)");
    if (!options.seed.empty()) {
        errno = 0;
        char* end = nullptr;
        std::strtoull(options.seed.c_str(), &end, 10);
        if (options.seed[0] == '-' || *end != '\0' || errno == ERANGE) return fail("--seed takes a whole number");
    }
    return true;
}

// "zmknife 1.0 (1)" from the bundle's Info.json.
std::string versionLine() {
    const auto& bundle = fnd::Bundle::main();
    std::string version = bundle.objectForInfoDictionaryKey("CFBundleShortVersionString").stringOr("unknown");
    std::string build = bundle.objectForInfoDictionaryKey("CFBundleVersion").stringOr("");
    return "zmknife " + version + (build.empty() ? "" : " (" + build + ")");
}

// A closed terminal (SIGHUP) ends the game as the window's close does: with its exit save.
// (SIGTERM and SIGINT are the window system's: they arrive as a close.)
void quitOnHangup() {
    struct sigaction action {};
    action.sa_handler = [](int) { sk::Platform::quitFromSignal(); };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

// True when the store's last write went through; else one line says the last changes are lost.
bool saidSaved(const std::optional<std::string>& failure) {
    if (!failure) return true;
    fnd::consoleLog(*failure + ": the game ends without its last changes");
    return false;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    if (options.help) {
        std::printf("%sPlays the knife-throwing game in a window.\n\n%s", kUsage, kOptions);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", versionLine().c_str());
        return 0;
    }
    auto device = sk::DevicePreset::named(options.device);
    fnd::Files::failWritesInsteadOfEnding();
    fnd::Files::setApplicationName(kAppName);
    if (!options.dataDir.empty()) fnd::Files::setDataDirectory(options.dataDir);
    // One game per data folder, held until the process ends.
    fnd::DataFolderLock lock(fnd::Files::dataDirectory());
    if (lock.outcome() == fnd::DataFolderLock::Outcome::InUse) {
        std::fprintf(stderr, "zmknife: %s\n", lock.message().c_str());
        return 1;
    }
    if (lock.outcome() == fnd::DataFolderLock::Outcome::Unavailable)
        std::fprintf(stderr, "zmknife: %s\n", lock.message().c_str());
    quitOnHangup();
    if (!options.seed.empty()) sk::Random::shared().seed(std::strtoull(options.seed.c_str(), nullptr, 10));

    backend::sdl::install();
    const std::string title =
        fnd::Bundle::main().objectForInfoDictionaryKey("CFBundleDisplayName").stringOr(kAppName);
    auto platform = sk::Backend::current().createPlatform(*device, title);
    if (!platform) return 1;
    registerSceneClasses();
    svc::Haptics::enableGameControllers();
    svc::URLOpener::setUsesDesktopOpener(true);
    if (!audio::SoundPlayer::shared()) audio::SoundPlayer::createShared(audio::BackendKind::Sdl);
    auto app = std::make_unique<ui::Application>(*platform);
    app->delegate = std::make_shared<AppDelegate>();
    // The root controller presents the home scene when its view loads.
    app->window()->setRootViewController(std::make_shared<GameViewController>());
    {
        // What the launch saves goes to the store's writer once, not to the disk before the first frame.
        fnd::UserDefaults::FrameScope saves;
        app->launch();
        if (options.scene == "game")
            if (auto controller = GameViewController::shared()) controller->presentScene(true);
        if (options.editor) ZMEStoryboard::presentEditor();
    }
    // F2 on the home scene opens the level editor; L opens the level chooser in the game scene
    // ("back" comes through the input map).
    platform->onKey = [](const sk::KeyEvent& key) {
        if (key.down && !key.repeat) AppKeys::handleKey(key.name);
    };
    // Quitting, however it comes: nobody waits for a transfer, the application's last steps run
    // (an announced gift is paid) and the store is written.
    auto finish = [&app] {
        auto& store = fnd::UserDefaults::standard();
        store.beginEnding();  // a failed save is told once, by the program's last line
        svc::HTTPClient::cancelAll();
        app->terminate();
        return store.writeAtExit();
    };
    // Xlib ends the process as soon as this returns.
    platform->onDisplayLost = [&finish] { saidSaved(finish()); };
    platform->run();
    finish();
    // The scenes go while everything they report through is still there; the window's place
    // goes to the store as the window closes, and the last write takes it.
    GameViewController::setShared(nullptr);
    ZMUserData::shared().eggDelegate.events = {};
    app.reset();
    platform.reset();
    return saidSaved(fnd::UserDefaults::standard().writeAtExit()) ? 0 : 1;
}
