// The view controller's services: the two social posts with their remote texts, the share sheet
// for an image, the leaderboard behind its network check, and the two page openers.
#include <gtest/gtest.h>

#include <filesystem>

#include "Libs/GCHub.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/GameKit/GameCenterViewController.h"
#include "Platform/GameKit/LocalPlayer.h"
#include "Platform/Services/Reachability.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/Services/URLOpener.h"
#include "Platform/UIKit/ActivityViewController.h"
#include "Platform/UIKit/ComposeViewController.h"
#include "Platform/UIKit/StatusOverlay.h"
#include "Scene/ControllerFixture.h"
#include "Scene/ZMShareDefaults.h"

namespace {

// The link a post sheet is expected to carry when the remote configuration gives no usable path
// for that service.
const std::string kStoreLink = "https://apps.example.com/app/id1234567890";

class ServicesTest : public ControllerTest {
protected:
    // Remote defaults are emptied and URL recording cleared. The network is forced reachable, and
    // one second passes so the home scene's launch fade has ended before each test.
    void SetUp() override {
        ControllerTest::SetUp();
        svc::RemoteConfig::shared().setDefaults({});
        svc::URLOpener::resetRecording();
        svc::Reachability::setReachableOverride(true);
        headless.advance(1);
        // shareHashTag() returns a reference that outlives the test. It is saved here and restored
        // in TearDown.
        savedTag = shareHashTag();
    }
    void TearDown() override {
        shareHashTag() = savedTag;
        // The leaderboard tests leave a status overlay up, so it is dismissed to keep it out of
        // later tests.
        ui::StatusOverlay::dismiss();
        svc::Reachability::reset();
        ControllerTest::TearDown();
    }

    // Returns the top sheet only if it is a compose sheet, and null otherwise.
    std::shared_ptr<ui::ComposeViewController> composeSheet() {
        return std::dynamic_pointer_cast<ui::ComposeViewController>(ui::SheetController::topSheet());
    }
    std::vector<std::string> openedURLs() const {
        std::vector<std::string> urls;
        for (const auto& r : svc::URLOpener::openedURLs()) urls.push_back(r.url);
        return urls;
    }
    // The game-services screen on top, showing the leaderboards.
    bool leaderboardShown() const {
        // True only when the top-most controller is the game-services screen and it is in its
        // leaderboards state.
        auto screen = std::dynamic_pointer_cast<gk::GameCenterViewController>(ui::topMostViewController());
        return screen && screen->viewState == gk::GameCenterViewControllerState::Leaderboards;
    }
    // Counts lines that contain the text anywhere, unlike the exact-match count in the
    // scene-switch tests.
    size_t consoleLines(const std::string& text) const {
        size_t n = 0;
        for (const auto& t : events.texts("console")) n += t.find(text) != std::string::npos;
        return n;
    }

    std::string savedTag;
};

} // namespace

TEST_F(ServicesTest, APostStartsWithTheHashtagAndTheLinkTheRemoteConfigurationGives) {
    struct Case {
        bool facebook;
        fnd::Dictionary remote;
        std::string text;
        std::vector<std::string> links;
    };
    // Both services default to "#ZMKnife" and the store link. For Facebook, an empty hashtag and
    // an empty path still fall back to the defaults. For Twitter, an empty path or a text that is
    // not an address leaves no link at all. A non-text value (7) is ignored and the store link
    // stays.
    const std::vector<Case> cases{
        {true, {}, "#ZMKnife", {kStoreLink}},
        {false, {}, "#ZMKnife", {kStoreLink}},
        {true, {{"ZM_HashTag", ""}, {"ZM_ShareFBPath", ""}}, "#ZMKnife", {kStoreLink}},
        {false, {{"ZM_ShareTTPath", ""}}, "#ZMKnife", {}},  // any text replaces it, an empty one too
        {true, {{"ZM_HashTag", "#Knives"}, {"ZM_ShareFBPath", "https://example.com/fb"}}, "#Knives", {"https://example.com/fb"}},
        {false, {{"ZM_ShareTTPath", "not an address"}}, "#ZMKnife", {}},
        {false, {{"ZM_ShareTTPath", 7}}, "#ZMKnife", {kStoreLink}},  // not a text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.facebook ? "facebook, " : "twitter, ") << c.remote.size() << " remote values");
        // Each case starts from the same saved hashtag, so a hashtag set by an earlier case cannot
        // carry over.
        shareHashTag() = savedTag;
        svc::RemoteConfig::shared().setDefaults(c.remote);
        int sent = 0;
        if (c.facebook) controller->shareToFacebook([&] { ++sent; });
        else controller->shareToTwitter([&] { ++sent; });
        auto sheet = composeSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->serviceType(), c.facebook ? ui::ComposeServiceType::Facebook : ui::ComposeServiceType::Twitter);
        EXPECT_EQ(sheet->text(), c.text);
        EXPECT_EQ(sheet->urls(), c.links);
        // Cancelling, then running a frame, shows that a cancelled sheet never runs the
        // completion.
        sheet->cancel();
        headless.step();
        EXPECT_EQ(sent, 0);
    }
    EXPECT_TRUE(openedURLs().empty()) << "a cancelled post opens no share page";
}

TEST_F(ServicesTest, APostSentRunsTheCompletionOnceAndOpensTheSharePage) {
    int sent = 0;
    controller->shareToTwitter([&] { ++sent; });
    auto sheet = composeSheet();
    ASSERT_TRUE(sheet);
    // Only the first confirm takes effect; the second returns false.
    EXPECT_TRUE(sheet->confirm());
    EXPECT_FALSE(sheet->confirm());
    // After a second, the completion has run exactly once, the sheet has closed, and exactly one
    // share page has been opened.
    headless.advance(1);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(sheet->outcome(), "sent");
    EXPECT_FALSE(ui::SheetController::topSheet());
    ASSERT_EQ(openedURLs().size(), 1u);
    // rfind with a start position of 0 works as a prefix test: the opened address must begin with
    // the Twitter share page.
    EXPECT_EQ(openedURLs()[0].rfind("https://www.example.com/share/twitter?", 0), 0u);
}

TEST_F(ServicesTest, TheShareSheetSavesTheImageAndNeverOffersAirDropOrFacebook) {
    // With no image, no sheet is presented.
    controller->shareImage(std::nullopt);
    EXPECT_FALSE(ui::SheetController::topSheet());
    controller->shareImage(headless.screenshot());
    auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(ui::SheetController::topSheet());
    ASSERT_TRUE(sheet);
    // The popover is anchored to the controller's view, which is needed where the sheet shows as a
    // popover.
    EXPECT_EQ(sheet->popoverPresentationController.sourceView.lock(), controller->view());
    for (const auto& type : sheet->availableActivityTypes()) {
        EXPECT_NE(type, ui::kActivityTypeAirDrop);
        EXPECT_NE(type, ui::kActivityTypePostToFacebook);
    }
    ASSERT_TRUE(sheet->confirm());
    // The save happens when the frame runs after confirming, so savedPath is only checked after
    // the step.
    headless.step();
    ASSERT_TRUE(sheet->savedPath());
    // The image must land in a Pictures folder inside the test's data folder.
    EXPECT_EQ(std::filesystem::path(*sheet->savedPath()).parent_path(), std::filesystem::path(dir.path()) / "Pictures");
    auto png = fnd::Image::readPNG(*sheet->savedPath());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 450);
}

TEST_F(ServicesTest, TheLeaderboardOpensOnlyWithTheNetworkAndSignsInFirst) {
    controller->showLeaderboard();
    headless.step();
    EXPECT_TRUE(leaderboardShown());
    EXPECT_TRUE(openedURLs().empty());
    controller->dismissViewController(false);

    // Signed out: the game-services app first, then the wrapper's call, which reports the player.
    gk::LocalPlayer::setSignedInSwitch(false);
    // Debug mode is switched on before the signed-out call whose console report is counted below.
    GCHub::setDebugMode(true);
    controller->showLeaderboard();
    headless.step();
    // Signed out, the call opens the game-services app's address, and no leaderboard appears.
    EXPECT_EQ(openedURLs(), std::vector<std::string>{"gamecenter:"});
    EXPECT_EQ(consoleLines("User is not identified to game center"), 1u) << "the leaderboard call is still made";
    EXPECT_FALSE(leaderboardShown());

    gk::LocalPlayer::setSignedInSwitch(true);
    // Signed in but offline: "Connecting...." shows at once as a status and is still there at 0.9
    // s. By 1.1 s it has become the error "No internet connection", so the switch falls between
    // those two times.
    svc::Reachability::setReachableOverride(false);
    controller->showLeaderboard();
    headless.step();
    EXPECT_FALSE(leaderboardShown());
    auto status = ui::StatusOverlay::current();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Connecting....");
    EXPECT_EQ(status->style, ui::StatusStyle::Status);
    headless.advance(0.9);
    EXPECT_EQ(ui::StatusOverlay::current()->text, "Connecting....");
    headless.advance(0.2);
    status = ui::StatusOverlay::current();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "No internet connection");
    EXPECT_EQ(status->style, ui::StatusStyle::Error);
}

TEST_F(ServicesTest, WithoutNetworkAndWithoutASceneOnlyConnectingShows) {
    svc::Reachability::setReachableOverride(false);
    // With no scene presented, the error never replaces "Connecting....", even after 2 s.
    headless.view().presentScene(nullptr);
    controller->showLeaderboard();
    headless.advance(2);
    auto status = ui::StatusOverlay::current();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Connecting....");
}

TEST_F(ServicesTest, APageOpensOnTheWebAndTellsWhetherItOpened) {
    struct Case {
        bool facebook;
        std::string web, id;
        std::optional<bool> opened;  // nullopt: nothing opened, no completion
    };
    // A valid http or https address is opened and reported as true. An unusable or empty address
    // opens nothing and runs no completion. An ftp address runs the completion with false but
    // opens nothing.
    const std::vector<Case> cases{
        {true, "https://www.example.com/zmknife/facebook", "100000000000001", true},
        {false, "https://www.example.com/zmknife/instagram", "zm knife", true},
        {true, "not a page", "100000000000001", std::nullopt},
        {false, "", "zmknife", std::nullopt},
        {true, "ftp://example.com/page", "1", false},  // only http and https open here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.web);
        // Recording is cleared for each case so the opened list holds only this case's address.
        svc::URLOpener::resetRecording();
        std::optional<bool> answer;
        auto completion = [&](bool opened) { answer = opened; };
        if (c.facebook) controller->openFacebookPage(c.web, c.id, completion);
        else controller->openInstagramPage(c.web, c.id, completion);
        EXPECT_FALSE(answer) << "the completion comes after the current event";
        headless.step();
        EXPECT_EQ(answer, c.opened);
        // Only the web address is ever opened; the page id never appears in the opened list.
        EXPECT_EQ(openedURLs(), c.opened ? std::vector<std::string>{c.web} : std::vector<std::string>{});
    }
}
