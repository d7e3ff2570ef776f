#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/View.h"

namespace gk {

// The banner on screen as a view of the application's window, on top of everything; it takes
// no touches. Its frame is the banner's place when fully in.
class NotificationBannerView : public ui::View {
public:
    NotificationBannerView(std::string title, std::string message, double startTime);
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    double startTime() const { return startTime_; }
    // How far it is in (0 to 1) now, by the main queue's time.
    double visibility() const;

    static constexpr double kMargin = 12, kMaxWidth = 440, kHeight = 78;
    // Its frame on a screen of that size.
    static sk::Rect frameOn(sk::Size screen);

    std::string className() const override { return "GKNotificationBannerView"; }

private:
    std::string title_, message_;
    double startTime_;
};

// A short toast at the top of the screen: it slides in, stays, slides out, and then its
// completion runs. Banners shown while one is up wait their turn. Times are the main queue's
// (the frame loop's seconds). The banner shown is a view on top of the application's window,
// when there is one. Main thread only.
class NotificationBanner {
public:
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kShownSeconds = 2.4;  // fully in, between the slides
    static constexpr double kTotalSeconds = kSlideSeconds * 2 + kShownSeconds;

    static void showBannerWithTitle(std::string title, std::string message, std::function<void()> completion = {});

    // The banner on screen.
    struct Shown {
        std::string title;
        std::string message;
        double startTime = 0;  // main queue time it began to slide in
        // How far it is in, 0 (off screen) to 1, at a main queue time.
        double visibility(double now) const;
    };
    static std::optional<Shown> current();
    static size_t waitingCount();

    // Drops every banner without running completions (tests).
    static void resetForTesting();
};

} // namespace gk
