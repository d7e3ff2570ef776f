/*
 * Tests NotificationCenter. addObserver registers a handler for a name, either for any sender or
 * for one sender, and post calls the matching handlers in the order they were added. The returned
 * Token keeps the registration until it is reset, moved from or destroyed. Further tests cover
 * removal during a post, observers tied to a weak owner, and tokens that outlive their center.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/NotificationCenter.h"

using fnd::Notification;
using fnd::NotificationCenter;

TEST(NotificationCenterTest, DeliversByNameAndSenderInOrder) {
    NotificationCenter center;
    int senderA = 0, senderB = 0;
    std::vector<std::string> seen;
    // A null sender matches posts from any sender, including posts with no sender.
    auto any = center.addObserver("ping", nullptr, [&](const Notification& n) {
        seen.push_back("any:" + n.userInfo.at("n").stringOr(""));
    });
    auto onlyA = center.addObserver("ping", &senderA, [&](const Notification& n) {
        EXPECT_EQ(n.object, &senderA);
        seen.push_back("A:" + n.userInfo.at("n").stringOr(""));
    });
    auto other = center.addObserver("pong", nullptr, [&](const Notification&) { seen.push_back("pong"); });

    center.post("ping", &senderA, {{"n", "1"}});
    center.post("ping", &senderB, {{"n", "2"}});
    center.post("ping", nullptr, {{"n", "3"}});
    // Only senderA's post reaches the second handler. Within that post, "any" comes first because
    // it was added first. The "pong" handler never runs.
    EXPECT_EQ(seen, (std::vector<std::string>{"any:1", "A:1", "any:2", "any:3"}));
}

TEST(NotificationCenterTest, ATokenRemovesItsObserverWhenItGoes) {
    NotificationCenter center;
    int calls = 0;
    {
        // The token dies at the closing brace, and that alone removes the observer.
        auto token = center.addObserver("n", nullptr, [&](const Notification&) { ++calls; });
        center.post("n");
        EXPECT_EQ(center.observerCount(), 1u);
    }
    center.post("n");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(), 0u);

    auto token = center.addObserver("n", nullptr, [&](const Notification&) { ++calls; });
    // Moving hands the registration over. calls ends at 2: one from the first block and one before
    // moved.reset().
    NotificationCenter::Token moved = std::move(token);
    center.post("n");
    moved.reset();
    center.post("n");
    EXPECT_EQ(calls, 2);
}

TEST(NotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalledAfterwards) {
    NotificationCenter center;
    std::vector<int> order;
    NotificationCenter::Token second;
    auto first = center.addObserver("n", nullptr, [&](const Notification&) {
        order.push_back(1);
        // The second observer matched when the post began, but its reset here must stop it being
        // called later in the same post.
        second.reset();
    });
    second = center.addObserver("n", nullptr, [&](const Notification&) { order.push_back(2); });
    auto third = center.addObserver("n", nullptr, [&](const Notification&) {
        order.push_back(3);
        center.post("inner");  // posting from a handler is allowed
    });
    center.post("n");
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(NotificationCenterTest, OwnedObserversEndWithTheirOwner) {
    NotificationCenter center;
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    // The weak owner alone decides how long this lives. Once the owner is gone, the next post
    // calls nothing and the entry is removed.
    center.addObserver("n", nullptr, std::weak_ptr<void>(owner), [&](const Notification&) { ++calls; });
    center.post("n");
    owner.reset();
    center.post("n");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationCenterTest, TokensMayOutliveTheirCenter) {
    NotificationCenter::Token token;
    {
        NotificationCenter center;
        token = center.addObserver("n", nullptr, [](const Notification&) {});
    }
    token.reset();  // must not touch the destroyed center
    // Reset leaves the token empty.
    EXPECT_FALSE(token);
}
