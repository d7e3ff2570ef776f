#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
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

namespace {

// Whether a thread of this process sleeps (waits on a lock, say): its state in /proc.
bool threadSleeps(pid_t thread) {
    if (thread == 0) return false;
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'S';
}

} // namespace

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
    std::atomic<pid_t> replacerThread{0};
    std::atomic<bool> returned{false};
    std::thread replacer([&] {
        replacerThread = pid_t(syscall(SYS_gettid));
        EventLog::setSink([](const std::string&, const fnd::Dictionary&) {});
        returned = true;
        note("replaced");
    });
    // Until setSink has returned, or its thread sleeps in it, waiting for the old sink's call.
    while (!returned && !threadSleeps(replacerThread)) std::this_thread::yield();
    EXPECT_FALSE(returned) << "setSink returned while the old sink was in a call";
    {
        std::unique_lock lock(mutex);
        released = true;
        changed.notify_all();
    }
    reporter.join();
    replacer.join();
    EventLog::setSink(previous);
    EXPECT_EQ(order, (std::vector<std::string>{"old sink done", "replaced"}));
}
