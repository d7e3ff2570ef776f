// The free second-chance banner and the boss banner: their timelines and completions.
#include <gtest/gtest.h>

#include "Platform/SpriteKit/SpriteNode.h"
#include "Scene/GameRunFixture.h"
#include "Scene/ZMBossElertNode.h"
#include "Scene/ZMBossGiftNode.h"
#include "Scene/ZMFreeContinueNode.h"
#include "Support/EventCapture.h"

namespace {

// Every level of the run is built by CodeLevelNode::simpleLevel(5), so the banners play over a
// plain game scene.
class BannerTest : public GameRunTest {
protected:
    // Half a second runs after the start and the captured events are then cleared, so each test's
    // sound and console checks see only what happens after that point.
    void SetUp() override {
        GameRunTest::SetUp();
        startWithLevels([](int) { return CodeLevelNode::simpleLevel(5); });
        advance(0.5);
        events.clear();
    }
    // Looked up by name on each call, so it returns null when the scene has no node named
    // FreeContinueNode; the test asserts on it before use.
    std::shared_ptr<ZMFreeContinueNode> freeBanner() {
        return sk::nodeCast<ZMFreeContinueNode>(scene->childNodeWithName("FreeContinueNode"));
    }
    std::shared_ptr<ZMBossElertNode> boss() { return sk::nodeCast<ZMBossElertNode>(scene->childNodeWithName("BossElert")); }
    // Paths are relative to the boss banner's baseNode, such as "defeated/knife_1/img". It calls
    // boss() again, so the banner must still be in the scene.
    sk::NodePtr part(const char* path) { return boss()->baseNode->childNodeWithName(path); }
};

// The second show, 0.5 s in, restarts the timeline. Its completion fires between 1.48 and 1.52 s
// after that show, while the first show's completion never fires, even 2 s later. At rest the
// texts sit crossed at x = 580 and -580, and alpha is 0 with the banner left unhidden.
TEST_F(BannerTest, TheSecondChanceCompletesOnceAt1Point5SecondsWithTheTextsCrossed) {
    auto banner = freeBanner();
    ASSERT_TRUE(banner);
    int first = 0, second = 0;
    banner->show([&] { ++first; });
    advance(0.5);
    banner->show([&] { ++second; });  // starts over; only this show completes
    advance(1.48);
    EXPECT_EQ(second, 0);
    advance(0.04);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_DOUBLE_EQ(banner->text1->position.x, 580);
    EXPECT_DOUBLE_EQ(banner->text2->position.x, -580);
    EXPECT_DOUBLE_EQ(banner->alpha, 0);
    EXPECT_FALSE(banner->hidden);  // idle: transparent, taking no touch
    advance(2);
    EXPECT_EQ(second, 1);
    // Once the banner has finished, its effect node is expected to hold no children.
    EXPECT_TRUE(banner->effectNode->children().empty());
}

// A defeat call made 0.3 s into a fight banner switches which parts are shown and drops the fight
// sound. The times in the comments below count from the defeat call.
TEST_F(BannerTest, TheDefeatBannerRunsItsTimelineAndBothCompletions) {
    auto banner = boss();
    ASSERT_TRUE(banner);
    int shown = 0, hidden = 0;
    banner->showBossAlert(ZMBossElertType::fight, nullptr, nullptr);
    advance(0.3);
    banner->showBossAlert(ZMBossElertType::defeat, [&] { ++shown; }, [&] { ++hidden; });
    EXPECT_TRUE(part("fight")->hidden);
    EXPECT_FALSE(part("defeated")->hidden);
    auto blade = part("defeated/knife_1/img");
    auto crack = sk::nodeCast<sk::SpriteNode>(part("defeated/crack"));
    // The blade starts 400 points to the left and must be back at x = 0 by 0.88 s.
    EXPECT_DOUBLE_EQ(blade->position.x, -400);
    events.clear();
    advance(0.39);
    EXPECT_FALSE(played("BossDefeated.mp3"));
    advance(0.08);  // 0.47: the wood burst has come
    // More than five children under "defeated" means the burst's pieces have been added.
    EXPECT_GT(part("defeated")->children().size(), 5u);
    advance(0.15);  // 0.62: the sound
    EXPECT_TRUE(played("BossDefeated.mp3"));
    EXPECT_FALSE(played("BossFight.mp3"));  // the fight banner's sound went with it
    EXPECT_TRUE(crack->hidden);
    advance(0.14);  // 0.76: the blades are moving, the crack shows
    EXPECT_FALSE(crack->hidden);
    EXPECT_GT(blade->position.x, -400);
    advance(0.12);  // 0.88
    EXPECT_DOUBLE_EQ(blade->position.x, 0);
    EXPECT_EQ(crack->texture->name(), "ZM_BossElert_Crack3");
    // The first completion lands between 2.08 and 2.12 s, and the second between 2.12 and 2.22 s.
    // After that the banner is hidden and parked at x = 768.
    advance(1.2);  // 2.08
    EXPECT_EQ(shown, 0);
    advance(0.04);  // 2.12
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 0);
    advance(0.1);  // 2.22
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(banner->hidden);
    EXPECT_EQ(banner->position.x, 768);
}

// The title starts at triple width and transparent, then reaches scale 1 and alpha 1 by 1.04 s.
// After removal its actions stop, so the hide completion never runs.
TEST_F(BannerTest, TheFightBannerSoundsAt0Point4AndABannerGoneMidShowRunsOnlyTheFirstCompletion) {
    auto banner = boss();
    int shown = 0, hidden = 0;
    banner->showBossAlert(ZMBossElertType::fight, [&] { ++shown; }, [&] { ++hidden; });
    auto title = part("fight/title");
    EXPECT_DOUBLE_EQ(title->alpha, 0);
    EXPECT_DOUBLE_EQ(title->xScale, 3);
    advance(0.38);
    EXPECT_FALSE(played("BossFight.mp3"));
    advance(0.04);
    EXPECT_TRUE(played("BossFight.mp3"));
    advance(0.62);  // 1.04: the title has landed
    EXPECT_NEAR(title->xScale, 1, 1e-6);
    EXPECT_NEAR(title->alpha, 1, 1e-6);
    // Taken out of the scene: its actions go with it.
    banner->removeFromParent();
    advance(2);
    EXPECT_EQ(hidden, 0);
}

} // namespace

// The boss gift panel only holds its parts, and says so when it goes.
TEST(BossGiftNode, HoldsItsPartsEmptyAndSaysWhenItGoes) {
    // The capture is made before the node, so the console line printed when the node is destroyed
    // is recorded.
    zmtest::EventCapture events;
    auto gift = std::make_shared<ZMBossGiftNode>();
    EXPECT_FALSE(gift->hasInit || gift->claimed);
    EXPECT_FALSE(gift->bg || gift->baseNode || gift->giftImage || gift->claimBtn || gift->closeBtn || gift->bossTitle);
    // Dropping the only reference destroys the node, and that is what prints the "Deinit Boss
    // gift" line.
    gift.reset();
    EXPECT_EQ(events.texts("console"), std::vector<std::string>{"Deinit Boss gift"});
}
