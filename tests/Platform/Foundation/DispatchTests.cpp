/*
 * Drives the main queue by hand: drain(now) runs every task due by now and returns how many ran,
 * and asyncAfter delays count from the last drain's time. The fixture resets the main queue before
 * and after each test, so no tasks or drain time carry over.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/Dispatch.h"

using fnd::DispatchQueue;

namespace {

class MainQueue : public ::testing::Test {
protected:
    void SetUp() override { DispatchQueue::main().reset(); }
    void TearDown() override { DispatchQueue::main().reset(); }
    DispatchQueue& main = DispatchQueue::main();
    std::vector<std::string> log;
};

} // namespace

TEST_F(MainQueue, RunsDueTasksByDueTimeThenSubmission) {
    main.asyncAfter(0.5, [&] { log.push_back("late"); });
    main.asyncAfter(0.2, [&] { log.push_back("b1"); });
    main.async([&] { log.push_back("now1"); });
    main.asyncAfter(0.2, [&] { log.push_back("b2"); });
    main.async([&] { log.push_back("now2"); });
    EXPECT_TRUE(log.empty()) << "nothing runs before the frame loop drains";

    // At 0.1 only the two async tasks are due; b1 and b2, both due at 0.2, later run in submission
    // order.
    EXPECT_EQ(main.drain(0.1), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"now1", "now2"}));
    main.drain(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"now1", "now2", "b1", "b2"}));
    main.drain(0.49);
    EXPECT_EQ(log.size(), 4u);
    main.drain(0.5);
    EXPECT_EQ(log.back(), "late");
    EXPECT_EQ(main.pendingCount(), 0u);
}

TEST_F(MainQueue, TasksPostedWhileDrainingRunInTheSameDrainWhenDue) {
    main.async([&] {
        log.push_back("outer");
        main.async([&] { log.push_back("posted"); });
        main.asyncAfter(0, [&] { log.push_back("zero delay"); });
        main.asyncAfter(0.1, [&] { log.push_back("next frame"); });
    });
    // The nested async and the zero delay are due at 1.0 and run within this drain; 0.1 after it
    // is 1.1.
    main.drain(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "posted", "zero delay"}));
    main.drain(1.1);
    EXPECT_EQ(log.back(), "next frame");
}

TEST_F(MainQueue, DelaysCountFromTheLastDrain) {
    main.drain(10.0);
    main.asyncAfter(1.0, [&] { log.push_back("due at 11"); });
    // Posted after the drain at 10.0, so due at 11.0; 10.9 is early.
    main.drain(10.9);
    EXPECT_TRUE(log.empty());
    main.drain(11.0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MainQueue, WorkerCompletionsHopToTheMainQueue) {
    std::thread::id mainThread = std::this_thread::get_id(), workerThread, completionThread;
    std::atomic<int> done{0};
    for (int i = 0; i < 8; ++i) {
        // The first lambda runs on a worker; the second is queued to the main queue and runs only
        // on its next drain.
        DispatchQueue::global().async([&] { workerThread = std::this_thread::get_id(); ++done; },
                                      [&] { completionThread = std::this_thread::get_id(); log.push_back("c"); });
    }
    ASSERT_TRUE(DispatchQueue::global().waitUntilIdle(10));
    EXPECT_EQ(done.load(), 8);
    EXPECT_NE(workerThread, mainThread);
    EXPECT_TRUE(log.empty()) << "completions wait for the main queue";
    main.drain(0);
    EXPECT_EQ(log.size(), 8u);
    EXPECT_EQ(completionThread, mainThread);
}
