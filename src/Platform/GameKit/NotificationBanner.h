#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace gk {

// A short toast at the top of the screen: it slides in, stays, slides out, and then its
// completion runs. Banners shown while one is up wait their turn. Times are the main queue's
// (the frame loop's seconds). Main thread only.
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
