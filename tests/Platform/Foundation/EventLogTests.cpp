#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Foundation/EventLog.h"
#include "Support/EventCapture.h"

using fnd::EventLog;

// Workers reporting at once each have every event recorded, in their own order.
TEST(EventLogTest, EventsFromSeveralThreadsAreAllRecorded) {
    constexpr int kThreads = 4, kEach = 400;
    zmtest::EventCapture capture;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) EventLog::emit("tick", {{"thread", t}, {"i", i}});
        });
    for (auto& w : workers) w.join();

    std::vector<int> next(kThreads, 0);
    const auto events = capture.events();
    ASSERT_EQ(events.size(), size_t(kThreads * kEach));
    for (const auto& e : events) {
        const int t = int(e.fields.at("thread").intOr(-1));
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(e.fields.at("i").intOr(-1), next[t]++);
    }
}

// A sink replaced while another thread is inside it is not called once setSink has returned:
// setSink waits for that call to end.
TEST(EventLogTest, ReplacingTheSinkWaitsForACallUnderWay) {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, released = false;
    std::vector<std::string> order;
    auto note = [&](const std::string& what) {
        std::lock_guard lock(mutex);
        order.push_back(what);
        changed.notify_all();
    };
    auto previous = EventLog::setSink([&](const std::string&, const fnd::Dictionary&) {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        order.push_back("old sink done");
    });

    std::thread reporter([] { EventLog::emit("held"); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    std::thread replacer([&] {
        EventLog::setSink([](const std::string&, const fnd::Dictionary&) {});
        note("replaced");
    });
    {
        // Gives an unguarded setSink the time to return while the old sink is held.
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return !order.empty(); });
        released = true;
        changed.notify_all();
    }
    reporter.join();
    replacer.join();
    EventLog::setSink(previous);
    EXPECT_EQ(order, (std::vector<std::string>{"old sink done", "replaced"}));
}
