#include "Host.h"

#include <cstdlib>
#include <filesystem>

#include "App/AppDelegate.h"
#include "CommandTable.h"
#include "DriveGameNode.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Backend/Null/NullBackend.h"
#include "Platform/Core/Backend.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/HTTPClient.h"
#include "Platform/Services/Device.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/UIKit/Application.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMSceneClasses.h"
#include "App/AppKeys.h"

namespace drive {

Host::Host(const Options& options) : options_(options) {
    backend::null::install();
    // The seed must be in place before anything draws a random number.
    if (options_.seed) setenv("ZM_SEED", std::to_string(*options_.seed).c_str(), 1);
    std::string dataDir = options_.dataDir;
    if (dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zmknife-drive-XXXXXX").string();
        if (mkdtemp(pattern.data())) temporaryDataDir_ = dataDir = pattern;
    }
    if (!dataDir.empty()) fnd::Files::setDataDirectory(dataDir);
    // A script's output must not depend on how fast the disk is: frames write the store in line
    // (the window commands hand the writes to the store's writer while a window is open).
    fnd::UserDefaults::setFrameWritesInBackground(false);

    const auto preset = sk::DevicePreset::named(options_.device).value_or(sk::DevicePreset::phone());
    svc::Device::current().applyPreset(preset);
    view_ = std::make_unique<sk::View>(preset.screen);
    view_->setRenderer(sk::Backend::current().makeSoftwareRenderer());

    registerSceneClasses();
    // Play-tests, however the editor starts them, and runs from the home menu's Play or the
    // level chooser are runs the autoplayer can play.
    ZMGameScene::playTestNodeFactory() = [] {
        return std::static_pointer_cast<ZMGameNode>(ZMGameNode::create<DriveEditorGameNode>());
    };
    ZMGameScene::runNodeFactory() = [] { return std::static_pointer_cast<ZMGameNode>(ZMGameNode::create<DriveGameNode>()); };
    if (!audio::SoundPlayer::shared()) audio::SoundPlayer::createShared(audio::BackendKind::Null);
    app_ = std::make_unique<ui::Application>(*view_);
    app_->delegate = std::make_shared<AppDelegate>();
    app_->window()->setRootViewController(std::make_shared<GameViewController>());
    app_->launch();
    // Keys reach the scenes from the start, as in the game's window, however a scene came in.
    keyHandler = [](const std::string& key) { AppKeys::handleKey(key); };
    // A script's random numbers start from the seed whatever the launch drew.
    if (options_.seed) sk::Random::shared().seed(*options_.seed);
}

Host::~Host() {
    // Nobody waits for a slow server at the end of a script.
    svc::HTTPClient::cancelAll();
    for (auto task = shutdownTasks_.rbegin(); task != shutdownTasks_.rend(); ++task) (*task)();
    // Shutting down is not part of the script's output.
    auto sink = fnd::EventLog::setSink(nullptr);
    GameViewController::setShared(nullptr);
    ZMUserData::shared().eggDelegate.events = {};
    app_.reset();
    view_.reset();
    // Nothing may land in (and so re-create) a temporary data folder once it is gone.
    if (!temporaryDataDir_.empty()) fnd::UserDefaults::standard().synchronize();
    fnd::EventLog::setSink(std::move(sink));
    if (!temporaryDataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporaryDataDir_, ec);
    }
}

void Host::presentScene(const std::string& name) {
    auto scene = sk::loadScene(name);
    if (!scene) throw CommandError("cannot load scene '" + name + "'");
    view_->presentScene(scene);
}

} // namespace drive
