#pragma once
// The game as a child process (ZM_GAME_EXE) on a data folder, for tests of what the whole
// process does: how it ends, and what a second copy on the same folder does.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/Files.h"
#include "Support/ChildProcess.h"

namespace zmtest {

// SDL's dummy window and sound unless `display` names an X display to draw on.
inline ChildProcess::Environment gameEnvironment(const std::string& display = "") {
    ChildProcess::Environment environment{{"SDL_AUDIODRIVER", "dummy"}, {"ZM_REMOTE_CONFIG_URL", std::nullopt}};
    if (display.empty()) {
        environment.push_back({"SDL_VIDEODRIVER", "dummy"});  // named, so the game accepts a window nobody sees
    } else {
        environment.push_back({"SDL_VIDEODRIVER", "x11"});
        environment.push_back({"DISPLAY", display});
        environment.push_back({"WAYLAND_DISPLAY", std::nullopt});
    }
    return environment;
}

inline std::string storeText(const std::string& dataDir) {
    return fnd::Files::readText(fnd::Files::join(dataDir, "Preferences.json")).value_or("");
}

// The game on a data folder.
inline std::unique_ptr<ChildProcess> startGame(const std::string& dataDir,
                                               const ChildProcess::Environment& environment = gameEnvironment()) {
    return std::make_unique<ChildProcess>(std::vector<std::string>{ZM_GAME_EXE, "--data-dir", dataDir}, environment);
}

// Waits until the game on the folder has launched and runs its frames (the launch's first frame
// writes the session count to the store); false after 30 s.
inline bool waitUntilRunning(const std::string& dataDir) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (storeText(dataDir).find("\"UserKeySession\"") == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace zmtest
