// The gift popup on the home scene: claim once, the doubled gift, the flight to the counter,
// and gifts never lost.
#include <gtest/gtest.h>

#include "Platform/Services/RewardedVideo.h"
#include "Scene/HomeFlowFixture.h"
#include "Scene/ZMBackgroundButton.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMGiftType.h"
#include "Scene/ZMKnifeShopNode.h"

// Home-scene fixture; advance adds 1e-9 s so that an advance by exactly a scheduled duration ends
// just past it, and press asserts that the button exists and is visible before tapping it with no
// wait.
class GiftReceiveTest : public HomeFlowTest {
protected:
    std::shared_ptr<ZMGiftReceiveNode> popup() { return home()->giftReceiveNode; }
    int egg() const { return ZMUserData::shared().egg(); }
    void advance(double seconds) { headless.advance(seconds + 1e-9); }
    void press(const ZMButtonPtr& button) {
        ASSERT_TRUE(button);
        ASSERT_FALSE(button->hidden);
        tap(button, 0);
    }
    // The double button pressed and its video run to the end its outcome gives it.
    void watchVideo() {
        press(popup()->doubleBtn);
        advance(0.1);
        svc::RewardedVideo::shared().finish();
        advance(0.1);
    }
    // Each entry of mutedFlags is one play of the sound, so played checks for any entry and
    // timesPlayed counts them.
    bool played(const std::string& sound) const { return !mutedFlags(sound).empty(); }
    int timesPlayed(const std::string& sound) const { return int(mutedFlags(sound).size()); }
};

TEST(GiftTypeTest, RawValuesAreExactAndCaseSensitive) {
    struct Case {
        const char* raw;
        std::optional<ZMGiftType> type;
    };
    // Raw values match exactly: "chestnut" maps to egg, while a capitalised name, the enum's own
    // name and an empty string give no type.
    const Case cases[] = {{"heart", ZMGiftType::heart}, {"chestnut", ZMGiftType::egg},
                          {"Chestnut", std::nullopt}, {"egg", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(giftTypeFromRawValue(c.raw), c.type) << c.raw;
    EXPECT_EQ(rawValue(ZMGiftType::egg), "chestnut");
    EXPECT_EQ(rawValue(ZMGiftType::heart), "heart");
}

TEST_F(GiftReceiveTest, AGiftIsClaimedOnceAndTheCompletionRunsWhenThePopupHasClosed) {
    ASSERT_TRUE(popup());
    const int before = egg();
    int completions = 0;
    // A chestnut gift of 40 with no fly targets; the completion must wait until the popup has
    // closed, between 2.25 and 2.35 s after the claim.
    home()->showGiftReceive(true, 40, {}, true, [&] { ++completions; });
    advance(0.7);
    EXPECT_FALSE(popup()->hidden);
    EXPECT_EQ(popup()->giftNode->childNodeWithName("heart")->hidden, true);
    EXPECT_EQ(popup()->giftNode->childNodeWithName("chestnut")->hidden, false);
    press(popup()->claimBtn);
    // Payment happens on the press itself, so a second claim adds nothing.
    EXPECT_EQ(egg(), before + 40);
    popup()->claim();  // a second press
    EXPECT_EQ(egg(), before + 40);
    advance(2.25);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(popup()->hidden);
    advance(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(popup()->hidden);
    EXPECT_EQ(timesPlayed("Mystery.mp3"), 1);
}

TEST_F(GiftReceiveTest, TheDoubledGiftPaysDoubleAndTheDoubleButtonGoesAfterOneUse) {
    advance(1);  // the video is ready
    const int before = egg();
    home()->showGiftReceive(true, 40, {}, true, nullptr);
    advance(0.7);
    watchVideo();
    // The watched video doubles 40 to 80 and hides the double button, yet the chestnuts arrive
    // only with the claim.
    EXPECT_EQ(popup()->curGiftCount, 80);
    EXPECT_TRUE(popup()->doubleBtn->hidden);
    EXPECT_EQ(egg(), before);  // not paid before the claim
    press(popup()->claimBtn);
    EXPECT_EQ(egg(), before + 80);

    // A video closed early leaves the gift as it was.
    svc::RewardedVideo::shared().setOutcome(svc::RewardedVideoOutcome::ClosedEarly);
    // Three seconds let the first popup close before the next gift; with ClosedEarly the gift
    // stays at 30, but the button still goes.
    advance(3);
    home()->showGiftReceive(true, 30, {}, true, nullptr);
    advance(0.7);
    watchVideo();
    EXPECT_EQ(popup()->curGiftCount, 30);
    EXPECT_TRUE(popup()->doubleBtn->hidden);
}

TEST_F(GiftReceiveTest, WithoutAVideoTheDoubleButtonIsHidden) {
    advance(1);
    QPAppClient::shared()->rewardVideoLimit = 1;  // and one watched today
    store().setInteger(1, QPAppClient::userKeyRewardVideoCount);
    // With the daily limit of 1 used up, no video is offered: the double button and the title stay
    // hidden and "Sound -003.mp3" plays.
    home()->showGiftReceive(true, 40, {}, false, nullptr);
    advance(0.2);
    EXPECT_TRUE(popup()->doubleBtn->hidden);
    EXPECT_TRUE(played("Sound -003.mp3"));
    EXPECT_TRUE(popup()->title->hidden);
}

TEST_F(GiftReceiveTest, TheCountFliesToTheFirstTargetAndBumpsEveryTarget) {
    home()->showGiftReceive(true, 50, {home()->eggLb, home()->eggIcon}, true, nullptr);
    advance(0.7);
    // baseNode's child count before the claim, so the flying count shows as exactly one extra
    // child.
    const size_t labels = popup()->baseNode->children().size();
    const double iconScale = home()->eggIcon->xScale, labelScale = home()->eggLb->xScale;
    press(popup()->claimBtn);
    EXPECT_EQ(popup()->baseNode->children().size(), labels + 1);  // the flying count
    // At 1.07 s the icon is not yet bumped; by 1.12 s both icon and label have grown, and by 2.62
    // s the flying count is gone and the icon's scale is back.
    advance(1.07);
    EXPECT_DOUBLE_EQ(home()->eggIcon->xScale, iconScale);
    advance(0.05);
    EXPECT_GT(home()->eggIcon->xScale, iconScale);
    EXPECT_GT(home()->eggLb->xScale, labelScale);
    advance(1.5);
    EXPECT_EQ(popup()->baseNode->children().size(), labels);
    EXPECT_DOUBLE_EQ(home()->eggIcon->xScale, iconScale);
}

// The counter the count flies to (its label, its icon and the board behind them) shows above the
// gift's backdrop during the flight, on the home screen and in the knife shop over it, and goes
// back to its place in the drawing order once the backdrop has gone.
TEST_F(GiftReceiveTest, TheCounterTheCountFliesToShowsAboveTheBackdrop) {
    for (bool inShop : {false, true}) {
        SCOPED_TRACE(inShop ? "knife shop" : "home");
        if (inShop) {
            home()->openKnifeShop();
            advance(0.7);
        }
        auto shop = home()->knifeShopNode;
        auto label = inShop ? sk::NodePtr(shop->eggLb) : sk::NodePtr(home()->eggLb);
        auto icon = inShop ? sk::NodePtr(shop->eggIcon) : sk::NodePtr(home()->eggIcon);
        auto board = label->parent()->childNodeWithName("eggBoard");
        ASSERT_TRUE(label && icon && board);
        const std::vector<sk::NodePtr> counter{label, icon, board};
        std::vector<double> before;
        for (const auto& node : counter) before.push_back(node->zPosition);
        home()->showGiftReceive(true, 50, {label, icon}, true, nullptr);
        advance(0.7);
        // globalZ of the popup's backdrop; before the claim the label sits below it.
        const double shade = popup()->bg->globalZ();
        EXPECT_LT(label->globalZ(), shade);
        press(popup()->claimBtn);
        advance(0.8);  // flying
        // Mid-flight, 0.8 s after the claim, label, icon and board all draw above the backdrop
        // with the board still under the label; after closeDuration each zPosition is back to its
        // recorded value.
        for (const auto& node : counter) EXPECT_GT(node->globalZ(), shade) << node->name;
        EXPECT_LT(board->globalZ(), label->globalZ());
        advance(ZMGiftReceiveNode::closeDuration);
        for (size_t i = 0; i < counter.size(); ++i) EXPECT_EQ(counter[i]->zPosition, before[i]) << counter[i]->name;
    }
}

TEST_F(GiftReceiveTest, AHeartGiftRaisesAndSavesTheHeartsWithoutAFlight) {
    const int hearts = ZMUserData::shared().heart();
    home()->showGiftReceive(false, 2, {home()->eggLb}, true, nullptr);
    advance(0.7);
    const size_t children = popup()->baseNode->children().size();
    press(popup()->claimBtn);
    // A heart gift adds no flying child even with a target given, and the raised heart count
    // survives a restart.
    EXPECT_EQ(popup()->baseNode->children().size(), children);
    EXPECT_EQ(ZMUserData::shared().heart(), hearts + 2);
    restart();
    EXPECT_EQ(ZMUserData::shared().heart(), hearts + 2);
}

TEST_F(GiftReceiveTest, AnUnclaimedGiftIsPaidWhenAnotherComesWhenTheSceneIsLeftAndWhenTheProgramQuits) {
    const int before = egg();
    home()->showGiftReceive(true, 40, {}, true, nullptr);
    advance(0.5);
    home()->showGiftReceive(true, 35, {}, true, nullptr);  // the first is paid as it stands
    EXPECT_EQ(egg(), before + 40);
    advance(0.5);
    controller->presentScene(true);  // leaving pays the second
    advance(1);
    EXPECT_EQ(egg(), before + 75);

    auto game = ZMGameScene::current();
    ASSERT_TRUE(game && game->giftReceiveNode);
    // The game scene's own gift popup is paid when the app terminates, bringing the total to 40 +
    // 35 + 60 = 135, which a restart keeps.
    game->showGiftReceive(true, 60, {}, true, nullptr);
    advance(0.5);
    app->terminate();
    EXPECT_EQ(egg(), before + 135);
    restart();
    EXPECT_EQ(ZMUserData::shared().egg(), before + 135);
}
