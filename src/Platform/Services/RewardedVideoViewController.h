#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/ViewController.h"

namespace svc {

// The full-screen panel a rewarded video plays in: the video area, its countdown, and a close
// button that shows once the reward is earned (the network decides; see RewardedVideo). It
// covers the presenter, which disappears while it is up.
class RewardedVideoViewController : public ui::ViewController {
public:
    RewardedVideoViewController();

    void loadView() override;

    int secondsLeft() const;
    bool closeButtonVisible() const;
    // The close button in the view's own points (top right, inside the safe margin).
    sk::Rect closeButtonFrame() const;
    // Escape, Enter, Space or a controller's A or B close the panel once the reward is earned.
    // True when the key was taken (every key is, while the panel is up).
    bool handleKey(const std::string& key);

    std::string className() const override { return "GADFullScreenAdViewController"; }

    static constexpr double kCloseSize = 48, kCloseMargin = 18;
};

} // namespace svc
