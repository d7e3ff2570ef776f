// The application's start from a fresh data folder: the launch set-up in its order, every
// activation after it, and the foreground step that never runs at launch.
#include <gtest/gtest.h>

#include <algorithm>

#include "App/AppDelegate.h"
#include "Editor/ZMEUserData.h"
#include "GameItem/GameItemTestSupport.h"
#include "Libs/GCHub.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/Services/RewardedVideo.h"
#include "Platform/UIKit/Application.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/QPAppConfig.h"
#include "SMSDK/QPClickAdAnalytics.h"
#include "SMSDK/RatePrompter.h"
#include "SMSDK/SMButton.h"
#include "SMSDK/SMScrollView.h"
#include "SMSDK/SMViewController.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMChallengeNode.h"
#include "Scene/ZMSceneClasses.h"
#include "Scene/ZMSettingNode.h"
#include "Scene/ZMShareDefaults.h"
#include "Support/Headless.h"

namespace {

class LaunchTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        registerSceneClasses();
        QPAppClient::destroyShared();
        audio::SoundPlayer::createShared(audio::BackendKind::Null);
        app = std::make_unique<ui::Application>(headless.view());
        delegate = std::make_shared<AppDelegate>();
        app->delegate = delegate;
        app->window()->setRootViewController(std::make_shared<GameViewController>());
        // The notification joins the event stream, so its place in the order shows.
        token = fnd::NotificationCenter::defaultCenter().addObserver(
            kNotificationInterstitialDidFailToPresent, nullptr,
            [](const fnd::Notification&) { fnd::EventLog::emit("interstitial-failed"); });
    }
    void TearDown() override {
        token = {};
        GameViewController::setShared(nullptr);
        ZMUserData::shared().eggDelegate.events = {};
        app.reset();
        SMScrollView::destroySharedScrollView();
        QPAppClient::destroyShared();
        RatePrompter::appId = "0";
        GCHub::resetForTesting();
        selectSoundHook = nullptr;
        GameItemTest::TearDown();
    }

    // The events that tell the launch steps apart, in order: "kind" or "kind:name".
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        for (const auto& e : events.events()) {
            const fnd::Value fields(e.fields);
            if (e.kind == "analytics") out.push_back("analytics:" + fields["name"].stringOr(""));
            else if (e.kind == "rewardVideo") out.push_back("rewardVideo:" + fields["action"].stringOr(""));
            else if (e.kind == "interstitial-failed") out.push_back(e.kind);
        }
        return out;
    }
    // Fetches end on a worker thread, so their lines are counted once the work is done, not
    // placed in the order.
    int failedFetches() const {
        fnd::DispatchQueue::global().waitUntilIdle();
        int count = 0;
        for (const auto& e : events.events())
            if (e.kind == "console" && e.text().rfind("Uh-oh. Got an error fetching remote values: ", 0) == 0) ++count;
        return count;
    }
    int64_t sessions() { return store().integerForKey("UserKeySession"); }
    int64_t rateUses() { return store().integerForKey(RatePrompter::kUseCount); }

    zmtest::Headless headless;
    std::unique_ptr<ui::Application> app;
    std::shared_ptr<AppDelegate> delegate;
    fnd::NotificationCenter::Token token;
};

} // namespace

TEST_F(LaunchTest, AColdStartSetsEveryServiceUpThenBecomesActiveOnce) {
    app->launch();
    // The view loads its first video after the launch steps, before the app becomes active.
    EXPECT_EQ(steps(), (std::vector<std::string>{"rewardVideo:start", "analytics:app_open", "rewardVideo:load",
                                                 "interstitial-failed"}));
    EXPECT_EQ(failedFetches(), 2) << "one fetch at launch, one on becoming active";
    EXPECT_EQ(svc::RewardedVideo::applicationId(), "com.zealmark.zmknife.ads");
    EXPECT_EQ(QPAppConfig::prefix(), "ZM");
    ASSERT_TRUE(QPAppClient::shared());
    EXPECT_EQ(QPAppClient::shared()->delegate, delegate);
    EXPECT_EQ(delegate->rewardVideoAdUnitId(), "com.zealmark.zmknife.rewarded");
    EXPECT_EQ(RatePrompter::appId, "1234567890");
    EXPECT_EQ(sessions(), 1);
    // The root controller loaded after the launch set-up: the home scene is up.
    EXPECT_TRUE(GameViewController::shared());
    headless.advance(1);
    EXPECT_EQ(rateUses(), 0) << "the rating prompt never counts a cold start";
}

TEST_F(LaunchTest, EveryReturnFromTheBackgroundActivatesAgainAndCountsARatingUseAfterTheEvent) {
    app->launch();
    fnd::DispatchQueue::global().waitUntilIdle();
    events.clear();
    app->enterBackground();
    app->becomeActive();
    EXPECT_EQ(steps(), (std::vector<std::string>{"interstitial-failed", "analytics:SESSIONS_2"}));
    EXPECT_EQ(failedFetches(), 1);
    EXPECT_EQ(sessions(), 2);
    EXPECT_EQ(rateUses(), 0) << "queued on the main queue, not run inside the handler";
    headless.step();
    EXPECT_EQ(rateUses(), 1);
    // Resigning without going to the background is no return to the foreground.
    app->resignActive();
    app->becomeActive();
    headless.step();
    EXPECT_EQ(sessions(), 3);
    EXPECT_EQ(rateUses(), 1);
}

// The window's focus lost and won back is no return from anywhere: no new session, no fetch of
// the remote configuration (nor its failure's console line), however often; a window back from
// minimised is.
TEST_F(LaunchTest, AFocusRegainIsNoNewSessionButAReturnFromMinimisedIs) {
    app->launch();
    fnd::DispatchQueue::global().waitUntilIdle();
    events.clear();
    for (int i = 0; i < 5; ++i) {
        app->handleWindowEvent(sk::WindowEvent::FocusLost);
        app->handleWindowEvent(sk::WindowEvent::FocusGained);
        headless.step();
    }
    EXPECT_EQ(sessions(), 1);
    EXPECT_EQ(failedFetches(), 0);
    app->handleWindowEvent(sk::WindowEvent::Minimized);
    app->handleWindowEvent(sk::WindowEvent::Restored);
    EXPECT_EQ(sessions(), 2);
    EXPECT_EQ(failedFetches(), 1);
}

// The defaults hold every key the game reads, under the readers' own names (the settings
// popup's gifts, the challenge menu's gifts and pages; the posts' links and hashtag), with the
// values the game starts from; the launch registers them, and nothing else.
TEST_F(LaunchTest, TheRemoteDefaultsHoldTheGamesKeysAndValues) {
    svc::RemoteConfig::resetShared();
    app->launch();
    const std::string storeLink = "https://apps.example.com/app/id1234567890";
    EXPECT_EQ(defaultShareFBPath(), storeLink);
    EXPECT_EQ(defaultShareTTPath(), storeLink);
    const fnd::Dictionary expected{
        {ZMSettingNode::shareFbGiftKey, 50},
        {ZMSettingNode::shareTtGiftKey, 50},
        {ZMChallengeNode::goFbGiftKey, 50},
        {ZMChallengeNode::goIgGiftKey, 50},
        {ZMChallengeNode::goFbPathKey, "https://www.example.com/zmknife/facebook"},
        {ZMChallengeNode::goFbIdKey, "100000000000001"},
        {ZMChallengeNode::goIgPathKey, "https://www.example.com/zmknife/instagram"},
        {ZMChallengeNode::goIgIdKey, "zmknife"},
        {"ZM_ShareFBPath", storeLink},
        {"ZM_ShareTTPath", storeLink},
        {"ZM_HashTag", "#ZMKnife"},
    };
    EXPECT_EQ(AppDelegate::remoteConfigDefaults(), expected);
    // The client registered them: the remote configuration answers with them.
    for (const auto& [key, value] : expected) EXPECT_EQ(svc::RemoteConfig::shared().valueForKey(key), value) << key;
}

TEST_F(LaunchTest, AButtonWithoutAPressSoundOfItsOwnClicksFromTheFirstScreenOn) {
    app->launch();
    events.clear();
    ASSERT_TRUE(selectSoundHook);
    selectSoundHook(nullptr);
    // Only the sounds: the remote configuration's fetch may say on a worker meanwhile that it failed.
    std::vector<zmtest::EventCapture::Event> sounds;
    for (const auto& e : events.events())
        if (e.kind == "sound") sounds.push_back(e);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].kind, "sound");
    const fnd::Value fields(sounds[0].fields);
    EXPECT_EQ(fields["name"].stringOr(""), "Button1.mp3");
}

TEST_F(LaunchTest, TheTestDevicesAreThirtyTwoHexadecimalDigits) {
    const auto ids = delegate->testDeviceIds();
    ASSERT_FALSE(ids.empty());
    for (const auto& id : ids) {
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos) << id;
    }
}

// The editor's saved list is the program's own from the launch on: a session that never opens
// the editor keeps it at every write, however long it is.
TEST_F(LaunchTest, TheEditorsListIsKeptBySessionsThatNeverOpenTheEditor) {
    fnd::Array levels;
    for (int n = 1; n <= 300000; ++n) levels.emplace_back(n);
    {
        fnd::UserDefaults earlier(storePath());
        earlier.setObject(fnd::Value(levels), ZMEUserData::kZMEUserDefaultJsonFileNames);
        ASSERT_TRUE(earlier.synchronize());
    }
    store().resetToFile(storePath());
    app->launch();
    ZMUserData::shared().setEgg(400);  // a write
    store().waitForPendingWrite();
    for (const std::string& line : events.texts("console"))
        EXPECT_EQ(line.find("unknown key"), std::string::npos) << line;
    fnd::UserDefaults next(storePath());
    auto stored = next.arrayForKey(ZMEUserData::kZMEUserDefaultJsonFileNames);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), levels.size());
}

// Every key the program registers or stores is among the keys the launch declares.
TEST_F(LaunchTest, EveryKeyTheProgramKeepsIsDeclared) {
    app->launch();
    headless.advance(1);
    ZMEUserData::shared().levelFiles = {3};
    ZMEUserData::shared().saveLevelFiles();
    for (const auto& [knife, videos] : ZMKnifeType::rewardKnifeList()) knife.setRewardVideosLeft(videos - 1);
    for (auto type : QPClickAdAnalytics::kAdTypes) QPClickAdAnalytics::shared().recordAdClick(type);
    QPAppClient::shared()->checkRatePrompt(nullptr);
    const std::vector<std::string> declared = AppDelegate::storeKeys();
    for (const auto& [key, value] : store().dictionaryRepresentation())
        EXPECT_NE(std::find(declared.begin(), declared.end(), key), declared.end()) << key;
}
