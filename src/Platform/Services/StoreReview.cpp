/*
 * Counts each review request in a process-wide atomic and logs it, then, when there is a key
 * window, adds a ReviewRequestView near the top of it. A timer on the main queue removes the card
 * after kShowSeconds. requestCount and resetRecording read and clear the same counter.
 */
#include "Platform/Services/StoreReview.h"

#include <algorithm>
#include <atomic>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/UIKit/Window.h"

namespace svc {

namespace {
// This is a function-local static, so the counter exists at its first use whatever the order of
// static initialisation.
std::atomic<int>& requests() {
    static std::atomic<int> count{0};
    return count;
}

std::string storeAppName() {
    const fnd::Bundle& bundle = fnd::Bundle::main();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        fnd::Value value = bundle.objectForInfoDictionaryKey(key);
        if (const std::string* name = value.asString()) return *name;
    }
    return "app";
}
} // namespace

ReviewRequestView::ReviewRequestView(sk::Rect frame, std::string appName) : ui::View(frame), appName_(std::move(appName)) {
    userInteractionEnabled = false;
}

void StoreReview::requestReview() {
    ++requests();
    fnd::EventLog::emit("storeReview", {{"action", "request"}});
    auto window = ui::Window::keyWindow();
    if (!window) return;
    sk::Rect screen = window->bounds();
    // This leaves 12 points on each side of a narrow window: a window 300 points wide gives a card
    // 276 points wide, and wider windows give kWidth.
    const double width = std::min(ReviewRequestView::kWidth, screen.width() - 24);
    auto card = std::make_shared<ReviewRequestView>(
        sk::Rect{screen.midX() - width / 2, screen.minY() + ReviewRequestView::kTopMargin, width, ReviewRequestView::kHeight},
        storeAppName());
    window->addSubview(card);
    // The timer holds only a weak pointer, so it never keeps alive a card that the window has
    // already dropped.
    std::weak_ptr<ui::View> weak = card;
    fnd::DispatchQueue::main().asyncAfter(kShowSeconds, [weak] {
        if (auto view = weak.lock()) view->removeFromSuperview();
    });
}

int StoreReview::requestCount() { return requests(); }

void StoreReview::resetRecording() { requests() = 0; }

} // namespace svc
