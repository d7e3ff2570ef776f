// The challenge completed and failed popups of the game scene.
#include <algorithm>

#include "GameRunFixture.h"
#include "Platform/Services/RewardedVideo.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMNextChallengeNode.h"

namespace {

// Every test runs in challenge mode, with the first package kept as jungle and set as the current
// one.
class ChallengeResultTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        ZMRunState::shared().isChallengeMode = true;
        jungle = ZMChallengeMode::packages()[0];
        ZMChallengeMode::setCurrentPackage(jungle);
    }
    static std::string text(const sk::NodePtr& node) {
        if (auto label = sk::nodeCast<sk::LabelNode>(node)) return label->text;
        if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(node)) return bitmap->text;
        return "";
    }
    // Counts how often a sound name appears among the captured sounds, so a sound played twice
    // gives 2.
    size_t played(const std::string& sound) const {
        auto all = sounds();
        return size_t(std::count(all.begin(), all.end(), sound));
    }
    // Makes the rewarded video report itself ready or not for the popups' next show.
    void setVideoReady(bool ready) {
        svc::RewardedVideo::shared().setReadyForTesting(ready);
    }
    std::shared_ptr<ZMChallengePackage> jungle;
};

} // namespace

// With two challenges passed and the run at stage 9, the label reads CHALLENGE 3. The title
// board's texture follows the current package: Jungle first, then Ancient.
TEST_F(ChallengeResultTest, TheCompletedPopupNamesTheChallengeWonAndGoesOnOnce) {
    ZMUserData::shared().setChallengeProgress(*jungle, 2);
    auto n = startWithLevels([](int) { return CodeLevelNode::simpleLevel(3); });
    ASSERT_TRUE(n);
    n->currentLevel = 9;  // the boss stage of challenge 3
    auto popup = scene->nextChallengeNode;
    int nextCalls = 0;
    popup->show([&] { ++nextCalls; });
    advance(0.35);
    EXPECT_FALSE(popup->hidden);
    EXPECT_EQ(popup->position.x, ZMPopupNode::shownX);
    EXPECT_EQ(text(popup->challengeLb), "CHALLENGE 3");
    auto board = sk::nodeCast<sk::SpriteNode>(popup->childNodeWithName("//title_board"));
    ASSERT_TRUE(board && board->texture);
    EXPECT_EQ(board->texture, sk::Texture::named("ZM_NextChallenge_Title_Jungle"));

    // Two quick presses go on once, after the popup has left.
    popup->next();
    popup->next();
    EXPECT_EQ(nextCalls, 0);
    advance(0.35);
    EXPECT_EQ(nextCalls, 1);
    EXPECT_TRUE(popup->hidden);
    EXPECT_EQ(popup->position.x, ZMPopupNode::hiddenX);

    // Shown again, the button works again, and the package's own title is used.
    ZMChallengeMode::setCurrentPackage(ZMChallengeMode::packages()[1]);
    // Adding 10 marks this second completion, so a total of 11 shows that each completion ran
    // exactly once.
    popup->show([&] { nextCalls += 10; });
    advance(0.35);
    EXPECT_EQ(board->texture, sk::Texture::named("ZM_NextChallenge_Title_Ancient"));
    popup->next();
    advance(0.35);
    EXPECT_EQ(nextCalls, 11);
}

TEST_F(ChallengeResultTest, TheStampLandsWithASecondPunchAndItsEchoFades) {
    startWithLevels([](int) { return CodeLevelNode::simpleLevel(3); });
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed);
        events.clear();
        sk::NodePtr stamp;
        if (completed) {
            scene->nextChallengeNode->show({});
            stamp = scene->nextChallengeNode->childNodeWithName("//completed");
        } else {
            scene->failedChallengeNode->show();
            stamp = scene->failedChallengeNode->childNodeWithName("//failed");
        }
        ASSERT_TRUE(stamp);
        // The echo is the stamp's sibling whose name adds "Echo", as in "completedEcho".
        auto echo = stamp->parentPtr()->childNodeWithName(stamp->name + "Echo");
        ASSERT_TRUE(echo);
        EXPECT_EQ(stamp->xScale, 3.0);
        EXPECT_EQ(stamp->alpha, 0);
        // The completed popup punches at once; the failed one plays "OutOfLine.mp3" instead.
        EXPECT_EQ(played(ZMChallengeResultNode::punchSound), completed ? 1u : 0u);
        EXPECT_EQ(played(ZMFailedChallengeNode::appearSound), completed ? 0u : 1u);
        advance(0.45);
        EXPECT_EQ(stamp->alpha, 0);
        EXPECT_EQ(played(ZMChallengeResultNode::punchSound), completed ? 1u : 0u);
        // It lands from 0.5 s, with a punch.
        advance(0.2);
        EXPECT_GT(stamp->alpha, 0);
        EXPECT_EQ(played(ZMChallengeResultNode::punchSound), completed ? 2u : 1u);
        advance(0.04);
        EXPECT_EQ(echo->alpha, 0);
        advance(0.05);
        EXPECT_GT(echo->alpha, 0.35);
        advance(0.5);
        EXPECT_EQ(stamp->xScale, 1.0);
        EXPECT_EQ(stamp->alpha, 1.0);
        EXPECT_FALSE(echo->parent());
        // Only the completed popup is hidden at once before the failed case runs.
        if (completed) scene->nextChallengeNode->hideImmediately();
    }
}

// Each popup's reward button stays off while no video is ready. Once a video is ready and the
// scene is told one is available, the button turns on and shows its count with the chestnut icon,
// not the heart.
TEST_F(ChallengeResultTest, TheRewardButtonFollowsTheVideoAndPaysTheArmedGift) {
    startWithLevels([](int) { return CodeLevelNode::simpleLevel(3); });
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed);
        std::shared_ptr<ZMChallengeResultNode> popup = scene->failedChallengeNode;
        if (completed) popup = scene->nextChallengeNode;
        auto show = [&] {
            if (completed) scene->nextChallengeNode->show({});
            else scene->failedChallengeNode->show();
            advance(0.35);
        };
        setVideoReady(false);
        show();
        ASSERT_TRUE(popup->rewardBtn);
        EXPECT_FALSE(popup->rewardBtn->userInteractionEnabled);

        setVideoReady(true);
        scene->setRewardVideoAvailable(true);
        show();
        EXPECT_TRUE(popup->rewardBtn->userInteractionEnabled);
        EXPECT_EQ(text(popup->rewardGiftLabel), "+" + std::to_string(popup->rewardGiftCount));
        EXPECT_FALSE(popup->giftNode->childNodeWithName("chestnut")->hidden);
        EXPECT_TRUE(popup->giftNode->childNodeWithName("heart")->hidden);

        // Watched to its end: exactly the count on the label.
        const int before = ZMUserData::shared().egg();
        // The video is presented through the main queue, so 0.1 s runs before finish() ends it. A
        // rewarded end then brings up the gift receive popup, and claiming it pays exactly
        // rewardGiftCount.
        popup->watchVideo();
        advance(0.1);  // presented on the main queue
        ASSERT_TRUE(svc::RewardedVideo::shared().finish());
        advance(0.6);
        ASSERT_TRUE(scene->giftReceiveNode && scene->giftReceiveNode->hasUnclaimedGift());
        scene->giftReceiveNode->claim();
        EXPECT_EQ(ZMUserData::shared().egg(), before + popup->rewardGiftCount);
        advance(ZMGiftReceiveNode::closeDuration);

        // Closed early: nothing paid and the button is disabled.
        setVideoReady(true);
        // A video closed early pays nothing and turns the button off. The outcome is set back to
        // Rewarded afterwards so the next case starts with a normal video.
        svc::RewardedVideo::shared().setOutcome(svc::RewardedVideoOutcome::ClosedEarly);
        popup->watchVideo();
        advance(0.1);
        svc::RewardedVideo::shared().finish();
        advance(0.1);
        EXPECT_EQ(ZMUserData::shared().egg(), before + popup->rewardGiftCount);
        EXPECT_FALSE(popup->rewardBtn->userInteractionEnabled);
        svc::RewardedVideo::shared().setOutcome(svc::RewardedVideoOutcome::Rewarded);
        popup->hideImmediately();
    }
}

// The restart stage follows the stored progress, not the stage lost. With 5 challenges passed, a
// loss at stage 19 still restarts at 16, the first stage of challenge 6. The label names the
// challenge the lost stage belongs to.
TEST_F(ChallengeResultTest, ARestartBeginsTheFirstChallengeNotYetPassedAtItsFirstStage) {
    struct Case {
        int passed, lostAt, plays;
        int expected;
    };
    const Case cases[] = {
        {3, 12, 0, 10},  // lost in challenge 4 (stages 10 to 13): stage 10
        {3, 10, 0, 10},
        {0, 2, 0, 1},
        {5, 19, 7, 16},  // after more than four plays, through the rating gate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lostAt);
        ZMUserData::shared().setChallengeProgress(*jungle, c.passed);
        auto n = startWithLevels([](int) { return CodeLevelNode::simpleLevel(3); });
        ASSERT_TRUE(n);
        // The played count is set after the start, so restart sees it; seven plays send the
        // restart through the rating gate.
        ZMUserSetting::shared().setPlayedCount(c.plays);
        n->currentLevel = c.lostAt;
        auto popup = scene->failedChallengeNode;
        popup->show();
        advance(0.35);
        EXPECT_EQ(text(popup->challengeLabel), "CHALLENGE " + std::to_string(jungle->groupOfStage(c.lostAt)));
        events.clear();
        // The first analytics event after the clear must be Gameover_Restart, and the popup must
        // already be hidden and parked when restart returns.
        popup->restart();
        ASSERT_FALSE(analytics().empty());
        EXPECT_EQ(analytics().front(), "Gameover_Restart");
        EXPECT_TRUE(popup->hidden);
        EXPECT_EQ(popup->position.x, ZMPopupNode::hiddenX);
        EXPECT_EQ(n->currentLevel, c.expected);
    }
}

// A second show while the first is still coming in is ignored, both its completion and its sound,
// so shown stays 1. After hideImmediately, a show runs again and adds 10.
TEST_F(ChallengeResultTest, TheFailedPopupAppearsOnceForTwoShowsAndRunsItsCompletion) {
    startWithLevels([](int) { return CodeLevelNode::simpleLevel(3); });
    auto popup = scene->failedChallengeNode;
    int shown = 0;
    events.clear();
    popup->show([&] { ++shown; });
    popup->show([&] { shown += 10; });
    advance(0.35);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(played(ZMFailedChallengeNode::appearSound), 1u);
    // Once in, it can be shown again.
    popup->hideImmediately();
    popup->show([&] { shown += 10; });
    advance(0.35);
    EXPECT_EQ(shown, 11);
}
