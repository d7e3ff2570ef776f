#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Foundation/Image.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/View.h"
#include "Platform/UIKit/ViewController.h"

// The name of the notification on which the waiting overlay goes away; the application
// delegate posts it at every activation.
inline constexpr const char* kNotificationInterstitialDidFailToPresent = "notificationInterstitialDidFailToPresent";

// The SDK's base of the game's view controller. Its view is the application's 2D view. It
// shows a waiting overlay ("Please wait...") while the application is in the background, mutes
// all sound while another controller covers it, sizes scenes for the display and takes
// screenshots of the current controller's view.
class SMViewController : public ui::ViewController {
public:
    SMViewController();
    ~SMViewController() override;

    int loadingViewTag = 31625;
    std::function<void()> completedRatingBlock;
    std::vector<std::shared_ptr<ui::View>> starButtons;
    int ratingOverlayViewTag = 129;

    // The controller whose view loaded last; does not keep it alive.
    static std::shared_ptr<SMViewController> currentViewController();

    virtual void hideLoadingView();
    virtual void showLoadingView();

    // Sizes the scene to 768 x 1024, or 768 x 1248 on the two tallest phone types (landscape
    // when it is wider than high), aspect fill, and presents it, fading over fadeDuration
    // seconds when one is given.
    static void presentSizedScene(const sk::ScenePtr& scene, sk::View& view, std::optional<double> fadeDuration = {});
    // The current controller's view as an image at the screen's scale; none before a
    // controller has loaded its view.
    static std::optional<fnd::Image> screenshotWithoutAds();

    // The five-star rating overlay; its later button runs completedRatingBlock.
    void showRatingView();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::string className() const override { return "SMViewController"; }
};
