#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/SpriteKit/Node.h"

class SMScene;

// What the base scene builds and asks for through the cross-promotion and rewarded-video
// services. Each is set by its service at start-up; an unset builder builds nothing.
struct SMSceneServices {
    // The new-game tile made in place of a placeholder from a scene file; null when none.
    std::function<sk::NodePtr(const sk::NodePtr& placeholder, const std::string& fileNamed)> makeNewGameTile;
    // The more-games grid made from a scene file in place of a placeholder; null when none.
    std::function<sk::NodePtr(const std::string& fileNamed, const sk::NodePtr& placeholder)> makeMoreGamesGrid;

    struct Popup {
        sk::NodePtr node;
        std::function<void()> show;
        std::function<bool()> isShowing;
    };
    // The more-games popup added to the scene at a depth, the scene its delegate; nullopt when
    // it cannot be built.
    std::function<std::optional<Popup>(SMScene& parent, const std::string& fileNamed, double zPosition)> makeMoreGamesPopup;

    // Asks the rewarded-video client to load a video.
    std::function<void()> loadRewardVideo;

    static SMSceneServices& shared();
};
