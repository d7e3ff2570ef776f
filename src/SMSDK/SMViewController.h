#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Foundation/Image.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Services/StoreProductViewController.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/View.h"
#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/ViewController.h"

// The name of the notification on which the waiting overlay goes away; the application
// delegate posts it at every activation.
inline constexpr const char* kNotificationInterstitialDidFailToPresent = "notificationInterstitialDidFailToPresent";

// The SDK's base of the game's view controller. Its view is the application's 2D view. It
// shows a waiting overlay ("Please wait...") while the application is in the background, mutes
// all sound while another controller covers it, sizes scenes for the display and takes
// screenshots of the current controller's view. It also shows the five-star rating overlay,
// the feedback mail and the store page of another application.
class SMViewController : public ui::ViewController,
                         public svc::StoreProductViewControllerDelegate,
                         public ui::MailComposeViewControllerDelegate {
public:
    SMViewController();
    ~SMViewController() override;

    int loadingViewTag = 31625;
    // Run by the rating overlay's later button (the rate prompt after a play sets it).
    std::function<void()> completedRatingBlock;
    // The open overlay's stars, first star first; empty while it is closed.
    std::vector<std::shared_ptr<ui::Button>> starButtons;
    int ratingOverlayViewTag = 129;

    static constexpr double kRatingFadeSeconds = 0.1;
    static constexpr double kRatingFinishDelay = 0.5;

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

    // The rating overlay: a dimming layer (tag 129) over the view with the rating view on it.
    // A star chosen fills the stars up to it and, half a second after the first choice, closes
    // the overlay and finishes with the last star chosen: below the remote minimum (5 by
    // default) the feedback mail, else the rating prompt's rateApp. Later closes it and runs
    // completedRatingBlock. Showing it while it is open does nothing.
    void showRatingView();
    void hideRatingView();
    void ratingStarTapped(ui::Button& star);
    void finishRating(int stars);
    void btnRatingLater();
    bool isRatingViewOpen() const;
    // Keys on the open overlay: Left/Right (and Tab) move the focus over the stars and Later,
    // Enter or Space choose, Escape is Later. False when the overlay is not open.
    bool handleRatingKey(const std::string& key);

    // The feedback mail to `recipient` with the star count; without a mail account an alert
    // says that the device cannot send mail.
    void sendFeedbackMail(const std::string& recipient, int stars);
    static std::string feedbackMailSubject();
    static std::string feedbackMailBody(int stars);
    void mailComposeControllerDidFinish(ui::MailComposeViewController& controller, ui::MailComposeResult result,
                                        const std::optional<std::string>& error) override;

    // Opens the store page of an application by its store identifier: on a landscape phone the
    // store's web page, otherwise the in-app page presented from `presenter` (else the top-most
    // controller when it is an SMViewController).
    static void openStorePage(const std::string& appId, std::shared_ptr<SMViewController> presenter = nullptr);
    void productViewControllerDidFinish(svc::StoreProductViewController& controller) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::string className() const override { return "SMViewController"; }

private:
    std::weak_ptr<ui::View> ratingOverlay_;
    bool ratingClosing_ = false;
    int chosenStars_ = 0;           // the last star chosen on the open overlay (0: none yet)
    size_t ratingFocus_ = 4;        // 0-4 the stars, 5 Later
    void showRatingFocus();
};
