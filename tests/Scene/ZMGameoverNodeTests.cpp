// The game-over popup: its texts, the cup beside the best score, the show guard, restart and
// replay, and the video gift.
#include <gtest/gtest.h>

#include "Platform/Services/RewardedVideo.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Scene/GameRunFixture.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMPopupFocus.h"

namespace {

// popup() is the scene's game-over node; text() reads a bitmap or a plain label and gives "" for
// any other node.
class GameoverTest : public GameRunTest {
protected:
    std::shared_ptr<ZMGameoverNode> popup() { return scene->gameoverNode; }
    std::string text(const sk::NodePtr& label) {
        if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(label)) return bitmap->text;
        auto plain = sk::nodeCast<sk::LabelNode>(label);
        return plain ? plain->text : "";
    }
};

TEST_F(GameoverTest, TheTextsShowTheRunBesideTheBestAndTheCupSitsLeftOfTheBestScore) {
    ZMUserData::shared().setBestLevel(12);
    ZMUserData::shared().setBestScore(340);
    startWithLevels([](int) { return CodeLevelNode::simpleLevel(5); });
    node().currentLevel = 7;
    popup()->show();
    advance(0.4);
    EXPECT_EQ(text(popup()->levelLabel), "LEVEL 7 | BEST LEVEL 12");
    EXPECT_EQ(text(popup()->bestScoreLabel), "340");
    EXPECT_EQ(popup()->bestLevelLabel->text, "12");
    EXPECT_EQ(text(popup()->scoreLabel), std::to_string(node().currentScore()));
    // The title stands on its ribbon in the popups' title font.
    auto title = sk::nodeCast<sk::BitmapLabelNode>(popup()->baseNode->childNodeWithName("//title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->fontName(), "ZMTitleFont");
    EXPECT_EQ(title->text, "GAME OVER");
    EXPECT_EQ(title->parent()->name, "title_board");
    auto best = sk::nodeCast<sk::BitmapLabelNode>(popup()->bestScoreLabel);
    ASSERT_TRUE(best);
    // The cup's x is the best score's left edge (its x minus half its scaled text width), less the
    // cup's own distanceFromLabel gap.
    const double gap = popup()->baseNode->childNodeWithName("cup")->userValue("distanceFromLabel").doubleOr(0);
    EXPECT_NEAR(popup()->baseNode->childNodeWithName("cup")->position.x,
                best->position.x - best->textRect().width() * best->xScale / 2 - gap, 1e-9);
    EXPECT_TRUE(played("OutOfLine.mp3"));
    // Negative chestnut counts never reach the label.
    popup()->updateEggLabel(55);
    popup()->updateEggLabel(-3);
    EXPECT_EQ(popup()->eggLb->text, "55");
}

// The level line keeps its laid-out size while it fits its "limitWidth" and shrinks to exactly
// that width when it does not.
TEST_F(GameoverTest, TheLevelLineShrinksToItsLimitWidth) {
    startWithLevels([](int) { return CodeLevelNode::simpleLevel(5); });
    auto label = sk::nodeCast<sk::BitmapLabelNode>(popup()->levelLabel);
    ASSERT_TRUE(label);
    const double limit = label->userValue("limitWidth").doubleOr(0);
    ASSERT_GT(limit, 0);
    const double laidOut = label->userValue("coreScale").doubleOr(0);
    // For each level the laid-out width is coreScale times totalWidth; below limitWidth, xScale
    // stays coreScale, otherwise it becomes limitWidth / totalWidth, and either way the drawn
    // width never exceeds the limit.
    for (int level : {1, 100, 100000}) {
        SCOPED_TRACE(level);
        ZMUserData::shared().setBestLevel(level);
        node().currentLevel = level;
        popup()->refresh();
        const double base = laidOut * label->totalWidth();
        if (base < limit) EXPECT_DOUBLE_EQ(label->xScale, laidOut);
        else EXPECT_NEAR(label->totalWidth() * label->xScale, limit, 1e-9);
        EXPECT_LE(label->totalWidth() * label->xScale, limit + 1e-9);
    }
}

TEST_F(GameoverTest, ASecondShowBeforeTheFlashIsIgnoredAndRestartAndReplayChooseTheLevel) {
    startWithLevels([](int) { return CodeLevelNode::simpleLevel(5); });
    node().currentLevel = 4;
    node().isGameOver = true;
    int completions = 0;
    // The second show comes while the first is still running, so only one completion fires, and
    // showInProgress is cleared once 0.31 s have passed.
    popup()->show([&] { ++completions; });
    popup()->show([&] { ++completions; });
    advance(0.31);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(popup()->showInProgress);

    // restartThisBtn replays the same level, 4, and clears isGameOver; restartBtn starts again at
    // level 1 and logs Gameover_Restart, the first analytics event because events were cleared
    // just before.
    ZMPopupFocus::press(sk::nodeCast<ZMButton>(popup()->baseNode->childNodeWithName("//restartThisBtn")));
    EXPECT_TRUE(popup()->hidden);
    EXPECT_EQ(node().currentLevel, 4);
    EXPECT_FALSE(node().isGameOver);

    node().isGameOver = true;
    popup()->show();
    advance(0.31);
    events.clear();
    ZMPopupFocus::press(sk::nodeCast<ZMButton>(popup()->baseNode->childNodeWithName("//restartBtn")));
    EXPECT_TRUE(popup()->hidden);
    EXPECT_EQ(node().currentLevel, 1);
    EXPECT_EQ(analytics().front(), "Gameover_Restart");
}

TEST_F(GameoverTest, AWatchedVideoOpensTheGiftPopupWithTheDrawnGiftFlyingToTheCounter) {
    // Time passes before the run starts and before the show, so the rewarded video has time to be
    // ready.
    advance(1);
    startWithLevels([](int) { return CodeLevelNode::simpleLevel(5); });
    advance(1);
    popup()->show();
    advance(0.4);
    const int gift = popup()->rewardGiftCount;
    EXPECT_EQ(gift % 5, 0);
    EXPECT_GE(gift, 30);
    EXPECT_LE(gift, 80);
    ZMPopupFocus::press(popup()->rewardBtn);
    // After a full video, the gift popup holds exactly the offered count, and claiming it adds
    // that many chestnuts.
    advance(svc::RewardedVideo::kVideoSeconds + 1);
    auto giftPopup = scene->giftReceiveNode;
    ASSERT_TRUE(giftPopup);
    EXPECT_TRUE(giftPopup->hasUnclaimedGift());
    EXPECT_EQ(giftPopup->curGiftCount, gift);
    const int before = ZMUserData::shared().egg();
    giftPopup->claim();
    EXPECT_EQ(ZMUserData::shared().egg(), before + gift);
}

} // namespace
