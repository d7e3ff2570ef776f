#pragma once
#include <memory>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

class ZMELevelViewController;
class ZMEObstaclesViewController;
class ZMEObstaclesEditViewController;
class ZMERotateViewController;
class ZMERotateEditViewController;

// The editor's layout: makes each screen with its static rows, cells and bar buttons,
// connects their outlets and actions, and registers the segues and the pushes between them.
// The screens' behaviour is their own; this only lays them out.
class ZMEStoryboard {
public:
    ZMEStoryboard() = delete;

    // The navigation stack with the level list at its root.
    static std::shared_ptr<ui::NavigationController> instantiateInitialViewController();
    // Presents the editor over the top-most controller of the key window; none without one.
    static std::shared_ptr<ui::NavigationController> presentEditor();
    // The key F2: presents the editor while the home scene is shown with nothing over it;
    // none otherwise.
    static std::shared_ptr<ui::NavigationController> openFromHomeScene();

    static std::shared_ptr<ZMELevelViewController> makeLevelScreen();
    static std::shared_ptr<ZMEObstaclesViewController> makeObstacleList();
    static std::shared_ptr<ZMEObstaclesEditViewController> makeObstacleScreen();
    static std::shared_ptr<ZMERotateViewController> makeRotationList();
    static std::shared_ptr<ZMERotateEditViewController> makeRotationScreen();
};
