#include "Platform/GameKit/NotificationBanner.h"

#include <algorithm>
#include <memory>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"

namespace gk {
namespace {

struct Pending {
    std::string title;
    std::string message;
    std::function<void()> completion;
};

struct Queue {
    std::optional<NotificationBanner::Shown> shown;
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
    q.shown = NotificationBanner::Shown{next.title, next.message, main.now()};
    q.shownCompletion = std::move(next.completion);
    fnd::EventLog::emit("banner", {{"title", next.title}, {"message", next.message}});
    int generation = q.generation;
    main.asyncAfter(NotificationBanner::kTotalSeconds, [generation] {
        Queue& q = queue();
        if (q.generation != generation || !q.shown) return;
        auto completion = std::move(q.shownCompletion);
        q.shown.reset();
        q.shownCompletion = {};
        if (completion) completion();
        showNext();
    });
}

} // namespace

double NotificationBanner::Shown::visibility(double now) const {
    double t = now - startTime;
    if (t <= 0 || t >= kTotalSeconds) return 0;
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
    q.shown.reset();
    q.shownCompletion = {};
    q.waiting.clear();
    ++q.generation;
}

} // namespace gk
