// The home scene's free-gift box on a fixed wall clock.
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

#include "HomeFlowFixture.h"
#include "Platform/Foundation/Clock.h"
#include "Scene/ZMGiftTimeNode.h"

namespace {

constexpr double kNow = 800000000;  // seconds since the reference date

class GiftTimeTest : public HomeFlowTest {
protected:
    void SetUp() override {
        fnd::Clock::setNowForTesting(fnd::Clock::kReferenceDateSince1970 + kNow);
        HomeFlowTest::SetUp();
    }
    void TearDown() override {
        HomeFlowTest::TearDown();
        fnd::Clock::setNowForTesting(std::nullopt);
    }
    // The box set up again over the stored value, after its first update.
    std::shared_ptr<ZMGiftTimeNode> boxOver(const std::optional<fnd::Value>& stored) {
        auto& s = store();
        if (stored) s.setObject(*stored, "kZMUserDefaultLastFreeGift");
        else s.removeObjectForKey("kZMUserDefaultLastFreeGift");
        auto box = home()->giftTimeNode;
        box->setup();
        headless.step();
        return box;
    }
    static bool ready(const ZMGiftTimeNode& box) {
        return box.timeLb->text.empty() && box.giftBtn->userInteractionEnabled && box.giftBtn->alpha == 1;
    }
};

// Nothing can be written in the folder while it lives (a file stands in its place), as on a full
// disk.
class FullDisk {
public:
    explicit FullDisk(std::string folder) : folder_(std::move(folder)) {
        std::filesystem::rename(folder_, folder_ + ".away");
        fnd::Files::writeTextAtomically(folder_, "full");
    }
    ~FullDisk() {
        std::filesystem::remove(folder_);
        std::filesystem::rename(folder_ + ".away", folder_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    std::string folder_;
};

} // namespace

TEST_F(GiftTimeTest, TheLabelCountsDownTheTwoHoursFromTheStoredDate) {
    struct Case {
        std::optional<fnd::Value> stored;
        const char* label;  // "" when ready
    };
    const Case cases[] = {
        {std::nullopt, ""},                       // first launch
        {fnd::Value(kNow), "02:00:00"},           // 0 s after a claim
        {fnd::Value(kNow - 1), "01:59:59"},       // 1 s
        {fnd::Value(kNow - 3723.5), "00:57:57"},  // whole seconds only
        {fnd::Value(kNow - 7199), "00:00:01"},
        {fnd::Value(kNow - 7200), ""},
        {fnd::Value(kNow - 86400 * 30), ""},
        {fnd::Value(int64_t(kNow)), ""},  // not a double: ignored
        {fnd::Value("800000000"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored->stringOr("?") + std::to_string(c.stored->doubleOr(0)) : "none");
        auto box = boxOver(c.stored);
        EXPECT_EQ(box->timeLb->text, c.label);
        EXPECT_EQ(box->remainingTimeText().has_value(), *c.label != 0);
        EXPECT_EQ(box->giftBtn->userInteractionEnabled, *c.label == 0);
    }
}

TEST_F(GiftTimeTest, TheBoxBecomesReadyOnTheSecondAndStaysStillWhileWaiting) {
    auto box = boxOver(fnd::Value(kNow - 7198));
    EXPECT_EQ(box->timeLb->text, "00:00:02");
    EXPECT_FALSE(box->giftBtn->hasActions());
    EXPECT_EQ(box->giftBtn->zRotation, 0);
    // A touch while the time runs does nothing.
    const int before = ZMUserData::shared().egg();
    tap(box->giftBtn);
    EXPECT_EQ(ZMUserData::shared().egg(), before);
    EXPECT_EQ(*box->lastTimeFreeGift(), kNow - 7198);

    fnd::Clock::advanceForTesting(1);
    headless.advance(1);
    EXPECT_EQ(box->timeLb->text, "00:00:01");
    fnd::Clock::advanceForTesting(1);
    headless.advance(1);
    EXPECT_TRUE(ready(*box));
    // The swing starts from pi/6 and is not restarted by the next updates.
    EXPECT_TRUE(box->giftBtn->hasActions());
    headless.advance(0.1);
    const double swinging = box->giftBtn->zRotation;
    EXPECT_LT(swinging, std::numbers::pi / 6);
    headless.advance(0.9);
    EXPECT_NE(box->giftBtn->zRotation, std::numbers::pi / 6);
}

TEST_F(GiftTimeTest, AClockSetBackStartsThePeriodAgainFromNow) {
    auto box = boxOver(fnd::Value(kNow - 600));
    EXPECT_EQ(box->timeLb->text, "01:50:00");
    fnd::Clock::advanceForTesting(-3600);
    headless.advance(1);
    EXPECT_EQ(box->timeLb->text, "02:00:00");
    EXPECT_EQ(*box->lastTimeFreeGift(), kNow - 3600);
    EXPECT_EQ(store().objectForKey("kZMUserDefaultLastFreeGift").doubleOr(0), kNow - 3600);
}

TEST_F(GiftTimeTest, AClaimStartsANewPeriodAndPaysAnEvenGiftFrom60To160) {
    std::set<int> gifts;
    for (int i = 0; i < 60; ++i) {
        auto box = boxOver(std::nullopt);
        ASSERT_TRUE(ready(*box));
        const int before = ZMUserData::shared().egg();
        tap(box->giftBtn, 0.1);
        claimShownGift();
        const int gift = ZMUserData::shared().egg() - before;
        EXPECT_EQ(gift % 10, 0);
        EXPECT_GE(gift, 60);
        EXPECT_LE(gift, 160);
        gifts.insert(gift);
        EXPECT_EQ(box->timeLb->text, "02:00:00");
        EXPECT_FALSE(box->giftBtn->userInteractionEnabled);
        EXPECT_EQ(box->giftBtn->zRotation, 0);
        // Stored at once as a double of the claim's date.
        const fnd::Value stored = store().objectForKey("kZMUserDefaultLastFreeGift");
        EXPECT_TRUE(stored.isDouble());
        EXPECT_EQ(stored.doubleOr(0), kNow);
        ZMUserData::shared().setEgg(300);
    }
    EXPECT_GT(gifts.size(), 5u);
}

// The gift's date is stored with its payment: with room on the disk both are kept; a disk full
// from the box's press until the program ends keeps neither, and the gift is offered again.
TEST_F(GiftTimeTest, TheGiftsDateIsKeptWithItsPaymentOrNotAtAll) {
    auto box = boxOver(std::nullopt);
    const int before = ZMUserData::shared().egg();
    tap(box->giftBtn, 0.1);
    claimShownGift();
    restart();
    const int paid = ZMUserData::shared().egg();
    EXPECT_EQ(store().objectForKey("kZMUserDefaultLastFreeGift").doubleOr(0), kNow);
    EXPECT_GE(paid, before + 60);

    box = boxOver(fnd::Value(kNow - ZMGiftTimeNode::giftPeriod));
    tap(box->giftBtn, 0.5);
    ASSERT_TRUE(home()->giftReceiveNode->hasUnclaimedGift());
    store().waitForPendingWrite();
    {
        FullDisk full(dir.path());
        app->terminate();  // pays the gift
        store().waitForPendingWrite();
    }
    restart();
    EXPECT_EQ(store().objectForKey("kZMUserDefaultLastFreeGift").doubleOr(0), kNow - ZMGiftTimeNode::giftPeriod);
    EXPECT_EQ(ZMUserData::shared().egg(), paid);
}
