// The continue offer: its clock and time-out, the chestnut price ladder, the video continue and
// the daily video limit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Extension/CircularProgressBar.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/RewardedVideo.h"
#include "Scene/GameRunFixture.h"
#include "Scene/ZMContinueClock.h"
#include "Scene/ZMContinueNode.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMPopupFocus.h"

namespace {

// Fixture helpers that bring a run to a lost first level, show the offer, and read back its ring,
// the chestnut balance, the current price and analytics counts.
class ContinueTest : public GameRunTest {
protected:
    std::shared_ptr<ZMContinueNode> offer() { return scene->continueNode; }
    // A run lost on its first level, the offer of `kind` shown.
    void loseAndOffer(ZMContinueItemUse kind) {
        startWithLevels([](int) { return CodeLevelNode::simpleLevel(5); });
        ASSERT_TRUE(offer());
        // The offer is shown on a run already marked over, so a continue shows up as isGameOver
        // going back to false.
        node().isGameOver = true;
        // Cleared so that analytics counts and played sounds cover only this show of the offer.
        events.clear();
        offer()->show(kind);
    }
    double ringProgress() {
        // The drawn arc's length over the full circumference 2πr: an arc of half the circle reads
        // 0.5, and a missing ring or path reads 0.
        auto ring = offer()->clock->progressTime;
        return ring && ring->path ? ring->path->length() / (2 * std::numbers::pi * ZMContinueClock::ringRadius) : 0;
    }
    int egg() const { return ZMUserData::shared().egg(); }
    int cost() const { return ZMRunState::shared().continueEggCost; }
    int count(const std::string& event) const {
        auto all = analytics();
        return int(std::count(all.begin(), all.end(), event));
    }
};

TEST_F(ContinueTest, TheClockRunsOutAfter4Point7SecondsIntoTheEndPopupOfTheMode) {
    for (bool challenge : {false, true}) {
        SCOPED_TRACE(challenge);
        ZMRunState::shared().isChallengeMode = challenge;
        loseAndOffer(ZMContinueItemUse::egg);
        EXPECT_EQ(offer()->continueEggBtn->hidden, false);
        EXPECT_EQ(offer()->continueVideoBtn->hidden, true);
        EXPECT_EQ(offer()->continueHeartBtn->hidden, true);
        // Times a frame (1/60 s) clear of each step.
        advance(1.48);
        EXPECT_DOUBLE_EQ(offer()->noBtn->alpha, 0);  // transparent, so it takes no touch
        advance(0.14);
        EXPECT_DOUBLE_EQ(offer()->noBtn->alpha, 1);
        // 4.02 s in total: the ring has almost closed.
        advance(4.02 - 1.62);
        EXPECT_NEAR(ringProgress(), 0.987, 0.002);
        ZMPopupLog::clear();
        advance(0.66);
        EXPECT_TRUE(ZMPopupLog::last().name.empty()) << ZMPopupLog::last().name;
        // 4.72 s in total: the time-out falls between 4.68 and 4.72 s, so the end popup of the
        // current mode has just opened.
        advance(0.04);
        EXPECT_EQ(ZMPopupLog::last().name, challenge ? "ZMFailedChallengeNode" : "ZMGameoverNode");
        EXPECT_FALSE(offer()->hidden);
        advance(0.3);  // the end popup's flash parks the offer
        EXPECT_TRUE(offer()->hidden);
        EXPECT_EQ(offer()->position.x, 768);
        EXPECT_EQ(ringProgress(), 0);
        const auto played = sounds();
        // The ticking sound plays once for the whole show, not once per second.
        EXPECT_EQ(std::count(played.begin(), played.end(), "Ticking.wav"), 1);
    }
}

TEST_F(ContinueTest, ChestnutsPayTheRisingPriceInsideTheFlashAndAnUnpayablePressDoesNothing) {
    ZMUserData::shared().setEgg(250);
    loseAndOffer(ZMContinueItemUse::egg);
    advance(0.5);
    ZMPopupFocus::press(offer()->continueEggBtn);
    // The second press must not pay again, which the single Continue_Egg count below confirms.
    ZMPopupFocus::press(offer()->continueEggBtn);  // a second press in the same show
    EXPECT_EQ(egg(), 250);  // paid in the flash
    // The clock stops at the press, although the chestnuts are taken only when the 0.3 s flash
    // ends.
    EXPECT_FALSE(offer()->clock->isRunning());
    advance(0.31);
    // 250 − 100 = 150 chestnuts left, and the price climbs by 50, to 150.
    EXPECT_EQ(egg(), 150);
    EXPECT_EQ(cost(), 150);
    EXPECT_FALSE(node().isGameOver);
    EXPECT_TRUE(offer()->hidden);
    EXPECT_EQ(count("Continue_Egg"), 1);

    // Exactly the price is enough and leaves nothing.
    node().isGameOver = true;
    offer()->show(ZMContinueItemUse::egg);
    advance(0.5);
    ZMPopupFocus::press(offer()->continueEggBtn);
    advance(0.31);
    EXPECT_EQ(egg(), 0);
    // 150 − 150 leaves 0, and the next price is 200.
    EXPECT_EQ(cost(), 200);

    // Too few: nothing happens and the clock runs on to its time-out.
    node().isGameOver = true;
    offer()->show(ZMContinueItemUse::egg);
    advance(0.5);
    ZMPopupFocus::press(offer()->continueEggBtn);
    advance(0.31);
    EXPECT_FALSE(offer()->hidden);
    EXPECT_TRUE(offer()->clock->isRunning());
    // Pressing did not stop the clock, so it runs on to the time-out.
    advance(4.0);
    EXPECT_EQ(ZMPopupLog::last().name, "ZMGameoverNode");

    // A new run starts at the first price.
    scene->createGameNode();
    // A fresh game node resets the price ladder to its first step.
    EXPECT_EQ(cost(), 100);
}

TEST_F(ContinueTest, ARewardedVideoResumesTheRunAndAnUnrewardedOneEndsIt) {
    // Lets the rewarded video load before the offer is shown.
    advance(1);  // the video is ready
    loseAndOffer(ZMContinueItemUse::reward);
    advance(0.5);
    ZMPopupFocus::press(offer()->continueVideoBtn);
    // Unlike a chestnut continue, a video continue hides the offer at once, with no flash.
    EXPECT_TRUE(offer()->hidden);  // parked at once
    EXPECT_EQ(count("Continue_Reward"), 1);
    advance(0.1);
    // With the default outcome, finishing the video grants the reward and resumes the run.
    svc::RewardedVideo::shared().finish();
    advance(0.1);
    EXPECT_FALSE(node().isGameOver);
    EXPECT_TRUE(scene->gameoverNode->hidden);

    // The next video will be closed early, so it grants no reward.
    svc::RewardedVideo::shared().setOutcome(svc::RewardedVideoOutcome::ClosedEarly);
    advance(3);
    node().isGameOver = true;
    offer()->show(ZMContinueItemUse::reward);
    advance(0.5);
    ZMPopupFocus::press(offer()->continueVideoBtn);
    advance(0.1);
    svc::RewardedVideo::shared().finish();
    advance(0.5);
    // With no reward the run stays over and its game-over popup comes up.
    EXPECT_TRUE(node().isGameOver);
    EXPECT_FALSE(scene->gameoverNode->hidden);
}

TEST_F(ContinueTest, AtTheDailyVideoLimitTheVideoButtonDoesNothingAndTheClockTimesOut) {
    advance(1);
    // A stored count equal to the limit means no video is left for the day.
    QPAppClient::shared()->rewardVideoLimit = 3;
    fnd::UserDefaults::standard().setInteger(3, QPAppClient::userKeyRewardVideoCount);
    loseAndOffer(ZMContinueItemUse::reward);
    advance(0.5);
    ZMPopupFocus::press(offer()->continueVideoBtn);
    EXPECT_FALSE(offer()->hidden);
    EXPECT_EQ(count("Continue_Reward"), 0);
    // 0.5 + 4.3 = 4.8 s after the show, which is past the 4.7 s time-out.
    advance(4.3);
    EXPECT_EQ(ZMPopupLog::last().name, "ZMGameoverNode");
}

TEST_F(ContinueTest, NoThanksStopsTheClockAndEndsTheRun) {
    loseAndOffer(ZMContinueItemUse::egg);
    advance(2);
    ZMPopupFocus::press(offer()->noBtn);
    EXPECT_FALSE(offer()->clock->isRunning());
    // The answer opens the end popup at once, without waiting for the offer's flash.
    EXPECT_EQ(ZMPopupLog::last().name, "ZMGameoverNode");
    advance(0.31);
    EXPECT_TRUE(offer()->hidden);
    EXPECT_FALSE(scene->gameoverNode->hidden);
    // Five more seconds in which no Continue_Egg is logged: answering the offer cancelled its
    // time-out.
    advance(5);  // no time-out after the answer
    EXPECT_EQ(count("Continue_Egg"), 0);
}

} // namespace
