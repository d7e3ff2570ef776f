// The rate request after a play, the five-star overlay with its feedback mail, and the store page.
#include "Platform/Services/Device.h"
#include "SMSDK/SMRatingView.h"
#include "SMSDK/SdkTestSupport.h"

namespace {

class RatingTest : public zmtest::SdkTest {
protected:
    // The "ZM" prefix is added here, so "_ForceRatePercent" is stored as "ZM_ForceRatePercent".
    // The value is activated at once, so the next checkRatePrompt reads it.
    void setRemote(const std::string& suffix, const fnd::Value& value) {
        svc::RemoteConfig::shared().setFetchedValueAndActivate("ZM" + suffix, value);
    }
    // Gives one bool per star, in button order. A star counts as filled when its Normal-state
    // image is named kSelectedStarImage.
    std::vector<bool> filledStars() const {
        std::vector<bool> filled;
        for (const auto& star : controller->starButtons)
            filled.push_back(star->imageForState(ui::ControlState::Normal)->name() == SMRatingView::kSelectedStarImage);
        return filled;
    }
    // Takes a 1-based star number. at() throws when n is out of range, and n of 0 wraps to
    // size_t(-1).
    void tapStar(int n) { controller->starButtons.at(size_t(n - 1))->sendActions(ui::ControlEvent::TouchDown); }
    int continued = 0;
    // Counts each call of the continuation into continued. It captures this, so it must not
    // outlive the fixture.
    std::function<void()> continuation = [this] { ++continued; };
};

// Five plays in a row at 100 percent each get false from checkRatePrompt and run the continuation
// at once. Then 0 percent on the sixth play, and the rated flag at 100 percent on the seventh,
// also give false with no alert, so the count reaches 7.
TEST_F(RatingTest, ThePlayGoesOnAtOnceForFivePlaysWithoutAPercentageOrOnceRated) {
    setRemote("_ForceRatePercent", 100);
    for (int play = 1; play <= 5; ++play) EXPECT_FALSE(QPAppClient::checkRatePrompt(continuation));
    EXPECT_EQ(continued, 5);
    // playCount counts every call to checkRatePrompt, including the ones that return false.
    EXPECT_EQ(QPAppClient::playCount(), 5);
    setRemote("_ForceRatePercent", 0);
    EXPECT_FALSE(QPAppClient::checkRatePrompt(continuation));
    setRemote("_ForceRatePercent", 100);
    store().setBool(true, RatePrompter::kRatedCurrentVersion);
    EXPECT_FALSE(QPAppClient::checkRatePrompt(continuation));
    // 5 early plays, plus the 0 percent play, plus the already-rated play, give 7 runs.
    EXPECT_EQ(continued, 7);
    EXPECT_FALSE(topAlert());
}

TEST_F(RatingTest, ThePercentageIsTheChanceOfARequest) {
    // A play count of 100 is well past the first plays, so only the percentage decides whether a
    // request is made.
    store().setInteger(100, QPAppClient::userKeyPlayCount);
    struct Case {
        int percent;
        int low, high;  // requests out of 400
    };
    // Each case allows a band out of 400 calls. -5 gives none and 250 gives all 400, so
    // out-of-range values act like 0 and 100. For 30 percent about 120 are expected, and 80 to 160
    // leaves room for chance.
    const Case cases[] = {{100, 400, 400}, {-5, 0, 0}, {250, 400, 400}, {30, 80, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        setRemote("_ForceRatePercent", c.percent);
        int requests = 0;
        for (int i = 0; i < 400; ++i) {
            if (QPAppClient::checkRatePrompt(continuation)) {
                ++requests;
                // Each request leaves its alert on top, so it is dismissed before the next call.
                topAlert()->dismissViewController(false);
            }
        }
        EXPECT_GE(requests, c.low);
        EXPECT_LE(requests, c.high);
    }
}

// Action 1 of the alert is Later: it runs the continuation once and prints "Later". Action 0
// requests a store review and sets the rated flag but never runs the continuation, so the count
// stays 1. Each tap logs one button_selected.
TEST_F(RatingTest, TheAlertsLaterRunsThePlayOnceAndItsOkRates) {
    store().setInteger(5, QPAppClient::userKeyPlayCount);
    setRemote("_ForceRatePercent", 100);
    EXPECT_TRUE(QPAppClient::checkRatePrompt(continuation));
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "We Need Your Support");
    EXPECT_EQ(alert->message, "If you enjoy playing, please rate us 5-Stars to encourage us. Thank you!");
    alert->tapAction(1);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(printed("Later"));
    EXPECT_TRUE(QPAppClient::checkRatePrompt(continuation));
    topAlert()->tapAction(0);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(svc::StoreReview::requestCount(), 1);
    EXPECT_TRUE(store().boolForKey(RatePrompter::kRatedCurrentVersion));
    EXPECT_EQ(analytics(), (std::vector<std::string>{"button_selected", "button_selected"}));
    // Without a controller to show the alert on, the play goes on.
    store().setBool(false, RatePrompter::kRatedCurrentVersion);
    // With no key window there is nothing to show the alert on, so checkRatePrompt returns false
    // and the continuation runs.
    ui::Window::resignKeyWindow();
    EXPECT_FALSE(QPAppClient::checkRatePrompt(continuation));
    EXPECT_EQ(continued, 2);
}

// With the native flag, no alert is shown. Instead an overlay tagged 129 covers the view's bounds
// in 70 percent black and fades from alpha 0 to 1 over kRatingFadeSeconds. Its five star buttons
// are tagged 1 to 5 in order.
TEST_F(RatingTest, TheNativeFlagShowsTheOverlayWhoseLaterRunsThePlay) {
    store().setInteger(5, QPAppClient::userKeyPlayCount);
    setRemote("_ForceRatePercent", 100);
    setRemote("_NativeRatePopupEnable", 1);
    EXPECT_TRUE(QPAppClient::checkRatePrompt(continuation));
    EXPECT_FALSE(topAlert());
    auto overlay = std::dynamic_pointer_cast<ui::Button>(controller->view()->viewWithTag(129));
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->frame(), controller->view()->bounds());
    EXPECT_EQ(overlay->backgroundColor, sk::Color::black().withAlpha(0.7f));
    EXPECT_EQ(overlay->alpha, 0);
    advance(SMViewController::kRatingFadeSeconds);
    EXPECT_EQ(overlay->alpha, 1);
    ASSERT_EQ(controller->starButtons.size(), 5u);
    EXPECT_EQ(controller->starButtons[2]->tag, 3);
    // Later runs the continuation at once. The overlay and the star buttons go only after a second
    // fade.
    controller->btnRatingLater();
    EXPECT_EQ(continued, 1);
    advance(SMViewController::kRatingFadeSeconds);
    EXPECT_FALSE(controller->view()->viewWithTag(129));
    EXPECT_TRUE(controller->starButtons.empty());
}

// Once no mail account is configured, a rating below the minimum ends in the unable-to-send alert
// instead of a composer.
TEST_F(RatingTest, AStarFillsUpToItAndFinishesOnceHalfASecondAfterTheFirstChoice) {
    svc::MailComposer::setMailAccountConfigured(false);
    controller->completedRatingBlock = continuation;
    controller->showRatingView();
    tapStar(3);
    EXPECT_EQ(filledStars(), (std::vector<bool>{true, true, true, false, false}));
    advance(0.3);
    tapStar(5);  // a second choice within the half second changes the rating, not the count of finishes
    tapStar(2);  // a lower star lights up to it and leaves the stars above as they are
    // Tap 3, then 5, then 2 leaves all five stars lit, because a lower tap does not clear the
    // stars above it.
    EXPECT_EQ(filledStars(), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_TRUE(controller->starButtons.at(1)->focused);  // the keyboard goes on from the tapped star
    EXPECT_FALSE(controller->starButtons.at(4)->focused);
    // 0.3 plus 0.2 seconds is half a second after the first tap. The rating is finished then, with
    // the last choice, 2, logged as RATE_2_STAR.
    advance(0.2);
    EXPECT_EQ(analytics(), std::vector<std::string>{"RATE_2_STAR"});
    // A further second adds no second event, and by then the overlay is gone.
    advance(1);
    EXPECT_EQ(analytics(), std::vector<std::string>{"RATE_2_STAR"});
    EXPECT_FALSE(controller->view()->viewWithTag(129));
    EXPECT_EQ(continued, 0);  // a star never runs the continuation
    // Below the minimum: rated, and the feedback mail, here without a mail account.
    EXPECT_TRUE(store().boolForKey(RatePrompter::kRatedCurrentVersion));
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Unable to Send Email");
    EXPECT_EQ(alert->message, "Your device could not send e-mail.  Please check e-mail configuration and try again.");
    // Only the first action is checked, and it is a cancel.
    EXPECT_EQ(alert->actions().at(0)->style, ui::AlertActionStyle::Cancel);
}

// Chooses between the feedback mail and the store review. With no remote value, 4 stars mail and 5
// stars request a review. A minimum of 1 sends even 1 star to review, and a minimum of 6 sends
// even 5 stars to the mail.
TEST_F(RatingTest, TheMinimumDecidesBetweenTheMailAndTheReview) {
    struct Case {
        fnd::Value minimum;
        int stars;
        bool mail;
    };
    // The remote minimum is a whole number of stars: 4.5 reads as 4.
    const Case cases[] = {{fnd::Value(), 4, true}, {fnd::Value(), 5, false}, {1, 1, false}, {6, 5, true},
                          {4.5, 4, false},         {4.5, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        // Each case first clears the alert, composer, native-rating flag and review count left by
        // the case before it, so every case is judged alone.
        if (auto alert = topAlert()) alert->dismissViewController(false);
        store().removeObjectForKey(RatePrompter::kRatedAppWithNativeRating);
        svc::StoreReview::resetRecording();
        // A null minimum sets nothing. The two null cases come first, before any case has set a
        // remote value.
        if (!c.minimum.isNull()) setRemote("_MinRateStar", c.minimum);
        if (auto presented = controller->presentedViewController()) presented->dismissViewController(false);
        controller->showRatingView();
        tapStar(c.stars);
        // Waiting the finish delay plus one fade lets the chosen rating be acted on and the
        // overlay go.
        advance(SMViewController::kRatingFinishDelay + SMViewController::kRatingFadeSeconds);
        const bool composed = bool(std::dynamic_pointer_cast<ui::MailComposeViewController>(controller->presentedViewController()));
        EXPECT_EQ(composed, c.mail);
        // Exactly one of the two outcomes happens: mail or one review request.
        EXPECT_EQ(svc::StoreReview::requestCount(), c.mail ? 0 : 1);
    }
}

// Sets the locale variables for its lifetime.
class LocaleGuard {
public:
    // Each of the four variables is saved, or nullopt when unset, and then unset. Under POSIX,
    // LC_ALL and LC_MESSAGES take precedence over LANG, so clearing them leaves LANG alone to
    // decide.
    explicit LocaleGuard(const char* lang) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    // Restores by index in kNames order. A variable that was unset before is unset again rather
    // than set to an empty value.
    ~LocaleGuard() {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
            else unsetenv(kNames[i]);
        }
    }

private:
    static constexpr const char* kNames[] = {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(RatingTest, TheFeedbackMailCarriesTheStarsAndTheDevice) {
    // de_AT.UTF-8 shows up in the body as "Language: de-AT" and "Country: de_AT".
    LocaleGuard locale("de_AT.UTF-8");
    controller->sendFeedbackMail("support@example.com", 2);
    auto mail = std::dynamic_pointer_cast<ui::MailComposeViewController>(controller->presentedViewController());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->message().toRecipients, std::vector<std::string>{"support@example.com"});
    EXPECT_EQ(mail->message().subject, "[ZM Knife v1] Feedbacks");
    // Two stars give two U+2605 characters. Nine newlines follow, then the app and device lines,
    // each ending in a space before its newline.
    EXPECT_EQ(mail->message().body, "\u2605\u2605\n\n\n\n\n\n\n\n\nApp Name: ZM Knife \nModel: iPhone \nSystem Version: 17.0 \nLanguage: de-AT "
                    "\nCountry: de_AT \nApp Version: 1");
    // Zero stars give no star characters, so the body starts straight with the nine newlines and
    // then the "A" of "App Name".
    EXPECT_EQ(SMViewController::feedbackMailBody(0).substr(0, 10), std::string(9, '\n') + "A");
    EXPECT_TRUE(mail->confirm());  // Send: the mail goes to the outbox and the sheet away
    EXPECT_TRUE(mail->sentPath());
    EXPECT_FALSE(controller->presentedViewController());
}

TEST_F(RatingTest, TheStorePageNamesTheAppAndOffersItsWebPage) {
    SMViewController::openStorePage("987654321");
    EXPECT_EQ(analytics(), std::vector<std::string>{"open_App_Store"});
    auto page = std::dynamic_pointer_cast<svc::StoreProductViewController>(controller->presentedViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->itemIdentifier(), "987654321");
    // After kLoadSeconds the page is Loaded, and a nil error is printed.
    advance(svc::StoreProductViewController::kLoadSeconds);
    EXPECT_EQ(page->state(), svc::StoreProductViewController::State::Loaded);
    EXPECT_TRUE(printed("Load Store Product with error: nil"));
    // Return opens the web page built from the identifier; Escape then dismisses the page.
    page->handleKey("Return");
    EXPECT_EQ(openedURLs(), std::vector<std::string>{"https://apps.example.com/app/id987654321"});
    page->handleKey("Escape");
    EXPECT_FALSE(controller->presentedViewController());

    // An identifier that is not digits: the page stays up with its error, and offers only Done.
    SMViewController::openStorePage("12&x=1");
    page = std::dynamic_pointer_cast<svc::StoreProductViewController>(controller->presentedViewController());
    ASSERT_TRUE(page);
    advance(svc::StoreProductViewController::kLoadSeconds);
    EXPECT_EQ(page->state(), svc::StoreProductViewController::State::Failed);
    EXPECT_EQ(page->webPageURL(), "");
    EXPECT_EQ(page->focusedButton(), svc::StoreProductViewController::Button::Done);

    // A phone held in landscape opens the web page instead.
    page->handleKey("Escape");
    // The recorded URLs are cleared, so only the landscape open is compared below.
    svc::URLOpener::resetRecording();
    svc::Device::current().statusBarOrientation = svc::InterfaceOrientation::LandscapeLeft;
    // In landscape no page is presented; the same id-based URL is opened directly.
    SMViewController::openStorePage("42");
    EXPECT_EQ(openedURLs(), std::vector<std::string>{"https://apps.example.com/app/id42"});
    EXPECT_FALSE(controller->presentedViewController());
}

} // namespace

// The rating prompt, as a store page's delegate, dismisses the page it is told is done.
TEST_F(RatingTest, TheRatingPromptDismissesAFinishedStorePage) {
    SMViewController::openStorePage("42");
    auto page = std::dynamic_pointer_cast<svc::StoreProductViewController>(controller->presentedViewController());
    ASSERT_TRUE(page);
    // The call goes straight to the shared prompter with the presented page. Afterwards nothing is
    // left presented.
    RatePrompter::shared().productViewControllerDidFinish(*page);
    EXPECT_FALSE(controller->presentedViewController());
}
