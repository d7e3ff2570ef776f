#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/View.h"

namespace svc {

// The system's request for a review of the application. Here it is recorded (event
// "storeReview") and shown for a few seconds as a small card at the top of the key window that
// takes no touches.
class StoreReview {
public:
    static constexpr double kShowSeconds = 3;

    static void requestReview();
    // Requests since the start (or the last reset).
    static int requestCount();
    static void resetRecording();
};

// The card of a review request: the application's name and five stars.
class ReviewRequestView : public ui::View {
public:
    explicit ReviewRequestView(sk::Rect frame, std::string appName);
    const std::string& appName() const { return appName_; }
    std::string className() const override { return "SKStoreReviewView"; }

    static constexpr double kWidth = 320, kHeight = 112, kTopMargin = 24;

private:
    std::string appName_;
};

} // namespace svc
