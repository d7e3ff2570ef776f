/*
 * Keeps one process-wide Queue holding the banner on screen, its view and completion, and the
 * banners waiting. showBannerWithTitle appends a banner and calls showNext, which shows the front
 * banner only when none is up. It logs an event, adds a view to the window if there is one, and
 * sets a timer for kTotalSeconds. The timer removes the banner, runs its completion and then shows
 * the next, so banners appear one at a time in the order asked. The generation counter lets
 * resetForTesting turn earlier timers into no-ops.
 */
#include "Platform/GameKit/NotificationBanner.h"

#include <algorithm>
#include <memory>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Window.h"

namespace gk {
namespace {

struct Pending {
    std::string title;
    std::string message;
    std::function<void()> completion;
};

struct Queue {
    std::optional<NotificationBanner::Shown> shown;
    std::weak_ptr<ui::View> view;
    std::function<void()> shownCompletion;
    std::deque<Pending> waiting;
    int generation = 0;  // a reset drops the timers of earlier banners
};

Queue& queue() {
    static Queue q;
    return q;
}

void showNext() {
    Queue& q = queue();
    if (q.shown || q.waiting.empty()) return;
    Pending next = std::move(q.waiting.front());
    q.waiting.pop_front();
    auto& main = fnd::DispatchQueue::main();
    // startTime is the main queue's now, and visibility is measured from it.
    q.shown = NotificationBanner::Shown{next.title, next.message, main.now()};
    q.shownCompletion = std::move(next.completion);
    fnd::EventLog::emit("banner", {{"title", next.title}, {"message", next.message}});
    // Without an application or a window, the banner still counts as shown and still times out;
    // only the view is missing.
    if (ui::Application* app = ui::Application::shared(); app && app->window()) {
        auto window = app->window();
        auto view = std::make_shared<NotificationBannerView>(next.title, next.message, main.now());
        view->setFrame(NotificationBannerView::frameOn(window->bounds().size));
        view->userInteractionEnabled = false;
        window->addSubview(view);
        q.view = view;
    }
    int generation = q.generation;
    main.asyncAfter(NotificationBanner::kTotalSeconds, [generation] {
        Queue& q = queue();
        // Returns for a timer set before a reset.
        if (q.generation != generation || !q.shown) return;
        // The completion is taken and the state cleared before it runs. A completion that shows a
        // banner therefore finds the queue free, and the showNext after it returns.
        auto completion = std::move(q.shownCompletion);
        if (auto view = q.view.lock()) view->removeFromSuperview();
        q.shown.reset();
        q.shownCompletion = {};
        if (completion) completion();
        showNext();
    });
}

} // namespace

NotificationBannerView::NotificationBannerView(std::string title, std::string message, double startTime)
    : title_(std::move(title)), message_(std::move(message)), startTime_(startTime) {}

double NotificationBannerView::visibility() const {
    return NotificationBanner::Shown{title_, message_, startTime_}.visibility(fnd::DispatchQueue::main().now());
}

sk::Rect NotificationBannerView::frameOn(sk::Size screen) {
    // Capped at 440; on screens narrower than 464 the width is the screen less both margins.
    double w = std::min(kMaxWidth, screen.width - 2 * kMargin);
    return {(screen.width - w) / 2, kMargin, w, kHeight};
}

double NotificationBanner::Shown::visibility(double now) const {
    double t = now - startTime;
    if (t <= 0 || t >= kTotalSeconds) return 0;
    // With 0.3 s slides and 3.0 s in all: t = 0.15 gives 0.5, t = 1 gives 1, t = 2.85 gives (3.0 -
    // 2.85) / 0.3 = 0.5.
    if (t < kSlideSeconds) return t / kSlideSeconds;
    if (t > kTotalSeconds - kSlideSeconds) return (kTotalSeconds - t) / kSlideSeconds;
    return 1;
}

void NotificationBanner::showBannerWithTitle(std::string title, std::string message, std::function<void()> completion) {
    queue().waiting.push_back({std::move(title), std::move(message), std::move(completion)});
    showNext();
}

std::optional<NotificationBanner::Shown> NotificationBanner::current() { return queue().shown; }

size_t NotificationBanner::waitingCount() { return queue().waiting.size(); }

void NotificationBanner::resetForTesting() {
    Queue& q = queue();
    if (auto view = q.view.lock()) view->removeFromSuperview();
    q.shown.reset();
    q.shownCompletion = {};
    q.waiting.clear();
    // Earlier timers now fail their generation check.
    ++q.generation;
}

} // namespace gk
