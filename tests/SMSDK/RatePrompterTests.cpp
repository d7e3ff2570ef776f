// The rating prompt: uses and days, the reminder, decline and rate, the review request and the
// review page, the texts.
#include <filesystem>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "SMSDK/SdkTestSupport.h"
#include "Support/TempDir.h"

namespace {

// The number of seconds in one day, used to turn day counts into clock offsets.
constexpr double kDay = 86400;

class RatePrompterTest : public zmtest::SdkTest {
protected:
    // The installation's first use `days` ago with `uses` uses counted so far.
    void installed(double days, int uses) {
        // The clock is moved back so that the new shared instance stamps kFirstUseDate that many
        // days before kNow. The old stamp is removed first, and the instance is rebuilt, so the
        // stamp is written again.
        fnd::Clock::setNowForTesting(kNow - days * kDay);
        store().removeObjectForKey(RatePrompter::kFirstUseDate);
        RatePrompter::resetShared();
        RatePrompter::shared();
        // The clock is set back to kNow before the use count is stored, so only the first-use date
        // lies in the past.
        fnd::Clock::setNowForTesting(kNow);
        store().setInteger(uses, RatePrompter::kUseCount);
    }
    // Returns to the foreground and runs the main queue; the alert shown, if any.
    std::shared_ptr<ui::AlertController> foreground() {
        RatePrompter::appEnteredForeground(true);
        // Runs the main queue, where the alert is presented, before the top alert is read.
        ui.step();
        return topAlert();
    }
};

TEST_F(RatePrompterTest, TheAlertWaitsForTenDaysAndTenUsesWhileOnline) {
    struct Case {
        double days;
        int usesBefore;
        bool online, shown;
    };
    // Each case checks one rule. At 9.9 days there is no alert even with 50 uses. 8 uses plus this
    // one make 9, which is too few; 9 plus one make 10, which is enough. Being offline blocks the
    // alert even when the rest qualifies.
    const Case cases[] = {{9.9, 50, true, false}, {10, 8, true, false}, {10, 9, true, true}, {10, 9, false, false}, {30, 40, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + " days, " + std::to_string(c.usesBefore) + " uses");
        // Dismisses the previous case's alert, so topAlert shows only what this case presented.
        if (auto alert = topAlert()) alert->dismissViewController(false);
        installed(c.days, c.usesBefore);
        svc::Reachability::setReachableOverride(c.online);
        EXPECT_EQ(bool(foreground()), c.shown);
        EXPECT_EQ(store().integerForKey(RatePrompter::kUseCount), c.usesBefore + 1);  // always counted
    }
    // The last case leaves its alert up, so its texts and buttons can be checked.
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Rate ZM Knife");
    EXPECT_EQ(alert->message, "If you enjoy using ZM Knife, would you mind taking a moment to rate it? It won't take more "
                              "than a minute. Thanks for your support!");
    std::vector<std::string> titles;
    for (const auto& a : alert->actions()) titles.push_back(a->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Rate ZM Knife", "Remind me later", "No, Thanks"}));
}

// Counts near the top of their range stop there instead of overflowing.
TEST_F(RatePrompterTest, UseAndPlayCountsStopAtTheirLargestValue) {
    // top - 1 rises to top, and a stored top stays at top instead of wrapping around.
    constexpr int64_t top = INT64_MAX;
    for (int64_t stored : {top - 1, top}) {
        SCOPED_TRACE(stored);
        store().setInteger(stored, RatePrompter::kUseCount);
        RatePrompter::appEnteredForeground(false);
        EXPECT_EQ(store().integerForKey(RatePrompter::kUseCount), top);
    }
    // The stored play count keeps growing as a 64-bit value: INT_MAX becomes INT_MAX + 1.
    // playCount still reports at most INT_MAX, and a stored INT64_MAX does not move.
    for (int64_t stored : {int64_t(INT_MAX) - 1, int64_t(INT_MAX), top}) {
        SCOPED_TRACE(stored);
        store().setInteger(stored, QPAppClient::userKeyPlayCount);
        int continued = 0;
        QPAppClient::checkRatePrompt([&] { ++continued; });
        EXPECT_EQ(QPAppClient::playCount(), INT_MAX);
        EXPECT_EQ(store().integerForKey(QPAppClient::userKeyPlayCount), stored == top ? top : stored + 1);
        // Dismisses any alert the prompt check presented, so the next value starts clean.
        ui.step();
        if (auto alert = topAlert()) alert->dismissViewController(false);
    }
}

TEST_F(RatePrompterTest, RemindLaterWaitsADayAndDeclineOrRateStopsTheAlertForGood) {
    // 12 days and 20 uses meet both thresholds, so the first foreground shows the alert.
    installed(12, 20);
    ASSERT_TRUE(foreground());
    topAlert()->tapAction(1);  // Remind me later
    ui.step();
    // The reminder is stamped with the current clock time.
    EXPECT_EQ(store().doubleForKey(RatePrompter::kReminderRequestDate), fnd::Clock::secondsSinceReferenceDate());
    // 23 hours after the reminder is less than a day, so there is no alert. Two more hours make
    // 25, which is past the day.
    fnd::Clock::advanceForTesting(23 * 3600);
    EXPECT_FALSE(foreground());
    fnd::Clock::advanceForTesting(2 * 3600);
    ASSERT_TRUE(foreground());
    topAlert()->tapAction(2);  // No, Thanks
    ui.step();
    EXPECT_TRUE(store().boolForKey(RatePrompter::kDeclinedToRate));
    // After a decline, even 100 days later the alert does not come back.
    fnd::Clock::advanceForTesting(100 * kDay);
    EXPECT_FALSE(foreground());

    // Clearing the decline flag lets the alert show again, so the effect of the rated flag can be
    // checked on its own.
    store().setBool(false, RatePrompter::kDeclinedToRate);
    ASSERT_TRUE(foreground());
    topAlert()->tapAction(0);  // Rate
    ui.step();
    EXPECT_TRUE(store().boolForKey(RatePrompter::kRatedCurrentVersion));
    EXPECT_FALSE(foreground());
}

// The first rating uses the native review request. It opens no page and posts no notification.
TEST_F(RatePrompterTest, TheFirstRatingRequestsAReviewAndLaterOnesOpenTheReviewPage) {
    int posts = 0;
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(RatePrompter::notificationUserRateApp, nullptr,
                                                                      [&posts](const fnd::Notification&) { ++posts; });
    RatePrompter::rateApp();
    EXPECT_EQ(svc::StoreReview::requestCount(), 1);
    EXPECT_TRUE(store().boolForKey(RatePrompter::kRatedAppWithNativeRating));
    EXPECT_TRUE(openedURLs().empty());
    EXPECT_EQ(posts, 0);
    auto card = ui.app->window()->subviews().back();
    EXPECT_TRUE(std::dynamic_pointer_cast<svc::ReviewRequestView>(card));
    // After kShowSeconds the review card removes itself from the window.
    advance(svc::StoreReview::kShowSeconds);
    EXPECT_FALSE(card->superview());  // the card goes by itself

    // A later rating does not repeat the native request, because kRatedAppWithNativeRating is
    // already set. It opens the review page built from appId and posts the notification once.
    RatePrompter::appId = "0";
    RatePrompter::rateApp();
    EXPECT_EQ(svc::StoreReview::requestCount(), 1);
    EXPECT_EQ(openedURLs(), std::vector<std::string>{"https://apps.example.com/app/id0?action=write-review"});
    EXPECT_EQ(posts, 1);
}

TEST_F(RatePrompterTest, TextsComeFromTheStringsTableWithTheNameInsertedLiterally) {
    zmtest::TempDir bundle;
    ASSERT_TRUE(fnd::Files::writeTextAtomically(bundle.file("Info.json"),
                                                R"({"CFBundleName": "Knife %@ 100%% %d", "CFBundleVersion": "7"})"));
    ASSERT_TRUE(fnd::Files::writeTextAtomically(bundle.file("Strings/RatePrompterLocalizable.json"),
                                                R"j({"Rate %@": "Bewerte %@ (%@)"})j"));
    auto saved = fnd::Bundle::main().roots();
    fnd::Bundle::main().setRoots({bundle.path()});
    RatePrompter::resetShared();
    RatePrompter& prompter = RatePrompter::shared();
    EXPECT_EQ(prompter.appName(), "Knife %@ 100%% %d");
    // Each %@ in the translated template takes the whole name. The name's own %@, %% and %d stay
    // unchanged.
    EXPECT_EQ(prompter.title(), "Bewerte Knife %@ 100%% %d (Knife %@ 100%% %d)");
    // A key missing from the table comes back as itself.
    EXPECT_EQ(prompter.localizedText("No, Thanks"), "No, Thanks");  // the key stands in
    // The bundle version is stored under kCurrentVersion when the shared instance is built.
    EXPECT_EQ(store().stringForKey(RatePrompter::kCurrentVersion), "7");
    // Restores the main bundle's roots so that later tests see the bundle as it was.
    fnd::Bundle::main().setRoots(saved);
}

// The texts come from the prompt's own bundle, "RatePrompter.bundle" among the main bundle's
// resources, when there is one (a folder: a file of that name opens none); else, as in the game,
// which ships none, from the main bundle. The choice is made once.
TEST_F(RatePrompterTest, TheTextsComeFromThePromptsOwnBundleWhenThereIsOne) {
    RatePrompter::resetShared();
    // With no prompt bundle in the resources, the main bundle is chosen.
    EXPECT_EQ(&RatePrompter::localizationBundle(), &fnd::Bundle::main());
    zmtest::TempDir main;
    ASSERT_TRUE(fnd::Files::writeTextAtomically(main.file("Info.json"), R"({"CFBundleName": "Knife"})"));
    ASSERT_TRUE(fnd::Files::writeTextAtomically(main.file("Strings/RatePrompterLocalizable.json"), R"({"Rate %@": "Main %@"})"));
    // Both tables hold the same key with different values, so the title shows which table
    // answered.
    ASSERT_TRUE(fnd::Files::writeTextAtomically(main.file("RatePrompter.bundle/Strings/RatePrompterLocalizable.json"),
                                                R"({"Rate %@": "Own %@"})"));
    auto saved = fnd::Bundle::main().roots();
    fnd::Bundle::main().setRoots({main.path()});
    RatePrompter::resetShared();
    const fnd::Bundle& own = RatePrompter::localizationBundle();
    EXPECT_NE(&own, &fnd::Bundle::main());
    EXPECT_EQ(RatePrompter::shared().title(), "Own Knife");
    // In the prompt's own bundle too, a missing key falls back to the key itself.
    EXPECT_EQ(RatePrompter::shared().localizedText("No, Thanks"), "No, Thanks");
    EXPECT_EQ(&RatePrompter::localizationBundle(), &own);  // chosen once

    std::filesystem::remove_all(main.file("RatePrompter.bundle"));
    // A plain file with the bundle's name replaces the folder. After a rebuild, the main bundle is
    // chosen again.
    ASSERT_TRUE(fnd::Files::writeTextAtomically(main.file("RatePrompter.bundle"), "{}"));
    RatePrompter::resetShared();
    EXPECT_EQ(&RatePrompter::localizationBundle(), &fnd::Bundle::main());
    EXPECT_EQ(RatePrompter::shared().title(), "Main Knife");
    fnd::Bundle::main().setRoots(saved);
}

} // namespace
