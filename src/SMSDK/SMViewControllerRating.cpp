// The base view controller's rating overlay, feedback mail and store page.
#include <algorithm>
#include <cstdlib>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/Device.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/Services/URLOpener.h"
#include "SMSDK/QPAppConfig.h"
#include "SMSDK/RatePrompter.h"
#include "SMSDK/SMAlertHelper.h"
#include "SMSDK/SMButton.h"
#include "SMSDK/SMRatingView.h"
#include "SMSDK/SMUIAlertController.h"
#include "SMSDK/SMViewController.h"
#include "Platform/UIKit/RatingOverlayView.h"

namespace {

// One frame at 60 per second; fadeView schedules one alpha step per frame.
constexpr double kFrame = 1.0 / 60;

// Moves a view's alpha to `to` over `seconds` in frame steps on the main queue, then runs done.
void fadeView(const std::shared_ptr<ui::View>& view, double to, double seconds, std::function<void()> done = {}) {
    const double from = view->alpha;
    // Example: 0.1 s gives 0.1 * 60 + 0.5 = 6.5, truncated to 6 steps; a zero or tiny duration
    // still makes one step that jumps straight to the target.
    const int steps = std::max(1, int(seconds / kFrame + 0.5));
    std::weak_ptr<ui::View> weak = view;
    for (int i = 1; i <= steps; ++i) {
        const bool last = i == steps;
        // Every step interpolates from the alpha read when fadeView was called, not the current
        // one; done still runs on the last step when the view is already gone.
        fnd::DispatchQueue::main().asyncAfter(i * kFrame, [weak, from, to, i, steps, last, done] {
            auto v = weak.lock();
            if (v) v->alpha = from + (to - from) * double(i) / double(steps);
            if (last && done) done();
        });
    }
}

void playSelectSound() {
    // Silent unless a hook has been set.
    if (selectSoundHook) selectSoundHook(nullptr);
}

// An information value printed as text ("unknown" when absent or of another kind).
std::string infoText(const char* key) {
    // A text value is returned as it is, and an integer value in decimal.
    fnd::Value value = fnd::Bundle::main().objectForInfoDictionaryKey(key);
    if (const std::string* text = value.asString()) return *text;
    if (value.isInteger()) return std::to_string(value.intOr(0));
    return "unknown";
}

// "en_US.UTF-8" -> "en_US"; "" for none or the C locale.
std::string localeFromEnvironment() {
    std::string lang;
    // The first variable that is set and non-empty wins, checked in this order.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            lang = value;
            break;
        }
    }
    // Cuts at the first '.' or '@'; with neither, npos keeps the whole text, and with no variable
    // set the text stays empty.
    lang = lang.substr(0, lang.find_first_of(".@"));
    if (lang == "C" || lang == "POSIX") return "";
    return lang;
}

std::string preferredLanguage() {
    std::string language;
    // LANGUAGE is a colon-separated list, and only its first entry is used.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) language = std::string(list).substr(0, std::string(list).find(':'));
    if (language.empty()) language = localeFromEnvironment();
    language = language.substr(0, language.find_first_of(".@"));
    // Example: LANG=pt_BR.UTF-8 with LANGUAGE unset gives pt_BR, which becomes pt-BR.
    std::replace(language.begin(), language.end(), '_', '-');
    return language.empty() ? "unknown" : language;
}

} // namespace

// The overlay counts as closed as soon as its fade-out starts, so stars, Later and keys are
// ignored during that fade.
bool SMViewController::isRatingViewOpen() const { return !ratingOverlay_.expired() && !ratingClosing_; }

void SMViewController::showRatingView() {
    // An overlay that is still fading out does not count, so a new one is built over it.
    if (isRatingViewOpen()) return;
    ui::ViewPtr root = view();
    auto dimming = ui::RatingOverlayView::create(root->bounds());
    dimming->selectedStarImage = SMRatingView::kSelectedStarImage;
    dimming->backgroundColor = sk::Color::black().withAlpha(0.7f);
    root->addSubview(dimming);
    dimming->tag = ratingOverlayViewTag;
    // Starts transparent and fades in to full over kRatingFadeSeconds.
    dimming->alpha = 0;
    dimming->userInteractionEnabled = true;
    fadeView(dimming, 1, kRatingFadeSeconds);

    auto rating = SMRatingView::loadFromNib();
    rating->setCenter({dimming->bounds().midX(), dimming->bounds().midY()});
    dimming->addSubview(rating);

    // Resets the per-overlay state: no star chosen yet, and focus on the fifth star (index 4).
    ratingOverlay_ = dimming;
    ratingClosing_ = false;
    chosenStars_ = 0;
    ratingFocus_ = 4;
    starButtons.clear();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    int tag = 1;
    // Tags count only the stars that exist, so each star's tag is its position in starButtons plus
    // one, and ratingStarTapped reads that tag as the star count.
    for (auto* outlet : {&rating->btn1Star, &rating->btn2Star, &rating->btn3Star, &rating->btn4Star, &rating->btn5Star}) {
        auto star = outlet->lock();
        if (!star) continue;
        star->tag = tag++;
        // A star is chosen on touch-down, and handleRatingKey sends the same event.
        star->addTarget(
            [weak](ui::Button& sender) {
                if (auto self = std::static_pointer_cast<SMViewController>(weak.lock())) self->ratingStarTapped(sender);
            },
            ui::ControlEvent::TouchDown);
        starButtons.push_back(star);
    }
    if (auto icon = rating->icon.lock())
        if (auto image = SMRatingView::appIconImage()) icon->image = image;
    // Once the controller is gone, keys are answered false.
    dimming->onKey = [weak](const std::string& key) {
        auto self = std::static_pointer_cast<SMViewController>(weak.lock());
        return self && self->handleRatingKey(key);
    };
    if (auto later = rating->btnLater.lock())
        later->addTarget(
            [weak](ui::Button&) {
                if (auto self = std::static_pointer_cast<SMViewController>(weak.lock())) self->btnRatingLater();
            },
            ui::ControlEvent::TouchUpInside);
    showRatingFocus();
    fnd::EventLog::emit("rating", {{"action", "show"}});
}

void SMViewController::hideRatingView() {
    ui::ViewPtr overlay = view()->viewWithTag(ratingOverlayViewTag);
    if (!overlay) return;
    // Only the tracked overlay is marked as closing; any other view with the tag just fades out
    // without changing the state.
    if (overlay == ratingOverlay_.lock()) ratingClosing_ = true;
    std::weak_ptr<ui::View> weakOverlay = overlay;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // On the last fade step the overlay leaves its superview and the star list is emptied.
    fadeView(overlay, 0, kRatingFadeSeconds, [weakOverlay, weak] {
        if (auto o = weakOverlay.lock()) o->removeFromSuperview();
        if (auto self = std::static_pointer_cast<SMViewController>(weak.lock())) self->starButtons.clear();
    });
}

void SMViewController::ratingStarTapped(ui::Button& star) {
    if (!isRatingViewOpen()) return;
    playSelectSound();
    // The tag is the star count: 1 for the first star up to 5.
    const int n = star.tag;
    // Stars 1 to n light up; the ones above keep their image.
    for (size_t i = 0; i < starButtons.size() && int(i) < n; ++i)
        starButtons[i]->setImage(sk::Texture::named(SMRatingView::kSelectedStarImage), ui::ControlState::Normal);
    // Focus follows the choice, so star 3 puts it at index 2; the clamp keeps any other tag within
    // the five stars.
    ratingFocus_ = size_t(std::clamp(n - 1, 0, 4));
    showRatingFocus();
    const bool first = chosenStars_ == 0;
    chosenStars_ = n;
    fnd::EventLog::emit("rating", {{"action", "star"}, {"stars", n}});
    if (!first) return;  // the overlay finishes once, with the last star chosen
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Example: tapping 2 and then 4 within half a second schedules one finish, which runs with 4.
    fnd::DispatchQueue::main().asyncAfter(kRatingFinishDelay, [weak] {
        auto self = std::static_pointer_cast<SMViewController>(weak.lock());
        // chosenStars_ is 0 when Later or an earlier finish has already cleared it, and then
        // nothing runs.
        if (self && self->chosenStars_ > 0) self->finishRating(self->chosenStars_);
    });
}

void SMViewController::finishRating(int stars) {
    // Cleared first, so a delayed finish that is still pending sees 0 and does not run a second
    // time.
    chosenStars_ = 0;
    hideRatingView();
    svc::Analytics::logEvent("RATE_" + std::to_string(stars) + "_STAR");
    auto minimum = QPAppConfig::minRateStar();
    // Without a remote minimum every rating goes to rateApp. Example: with a minimum of 5, four
    // stars open the feedback mail and five stars go to rateApp.
    if (minimum && stars < *minimum) {
        RatePrompter::shared();
        auto& store = fnd::UserDefaults::standard();
        // The flag is written and synchronized before the mail is presented.
        store.setBool(true, RatePrompter::kRatedCurrentVersion);
        store.synchronize();
        // An absent or non-text support address gives an empty recipient.
        sendFeedbackMail(fnd::Bundle::main().objectForInfoDictionaryKey("ZMSupportEmail").stringOr(""), stars);
    } else {
        RatePrompter::rateApp();
    }
}

void SMViewController::btnRatingLater() {
    if (!isRatingViewOpen()) return;
    playSelectSound();
    // Clears the chosen star so a finish already scheduled by a tap does nothing.
    chosenStars_ = 0;
    hideRatingView();
    fnd::EventLog::emit("rating", {{"action", "later"}});
    // Runs after the close has started, so the block already sees the overlay as closed.
    if (completedRatingBlock) completedRatingBlock();
}

bool SMViewController::handleRatingKey(const std::string& key) {
    if (!isRatingViewOpen()) return false;
    auto overlay = ratingOverlay_.lock();
    // The rating view is taken to be the overlay's last subview, which is where showRatingView
    // added it.
    auto rating = overlay && !overlay->subviews().empty() ? std::dynamic_pointer_cast<SMRatingView>(overlay->subviews().back())
                                                          : nullptr;
    auto later = rating ? rating->btnLater.lock() : nullptr;
    if (key == "Escape" || key == "B") {
        btnRatingLater();
        return true;
    }
    // Focus cycles over six places, 0 to 4 for the stars and 5 for Later; adding 5 mod 6 steps
    // back, so Left on the first star (0) moves to Later (5).
    if (key == "Left" || key == "Up") ratingFocus_ = (ratingFocus_ + 5) % 6;
    if (key == "Right" || key == "Down" || key == "Tab") ratingFocus_ = (ratingFocus_ + 1) % 6;
    if (key == "Return" || key == "Space" || key == "A") {
        // A focus past the stars that exist, such as Later, sends Later's action.
        if (ratingFocus_ < starButtons.size()) starButtons[ratingFocus_]->sendActions(ui::ControlEvent::TouchDown);
        else if (later) later->sendActions(ui::ControlEvent::TouchUpInside);
    }
    showRatingFocus();
    // Every key, even an unknown one, is reported as handled while the overlay is open.
    return true;
}

void SMViewController::showRatingFocus() {
    // Only the star at ratingFocus_ is focused, and Later is focused only when ratingFocus_ is 5.
    for (size_t i = 0; i < starButtons.size(); ++i) starButtons[i]->focused = i == ratingFocus_;
    auto overlay = ratingOverlay_.lock();
    auto rating = overlay && !overlay->subviews().empty() ? std::dynamic_pointer_cast<SMRatingView>(overlay->subviews().back())
                                                          : nullptr;
    if (auto later = rating ? rating->btnLater.lock() : nullptr) later->focused = ratingFocus_ == 5;
}

std::string SMViewController::feedbackMailSubject() {
    // Example: display name Game and version 12 give "[Game v12] Feedbacks".
    return "[" + infoText("CFBundleDisplayName") + " v" + infoText("CFBundleVersion") + "] Feedbacks";
}

std::string SMViewController::feedbackMailBody(int stars) {
    std::string body;
    // One U+2605 star character per star, then nine newlines before the device details.
    for (int i = 0; i < stars; ++i) body += "\u2605";
    body += std::string(9, '\n');
    const svc::Device& device = svc::Device::current();
    std::string locale = localeFromEnvironment();
    body += "App Name: " + infoText("CFBundleDisplayName");
    body += " \nModel: " + device.model;
    body += " \nSystem Version: " + device.systemVersion;
    body += " \nLanguage: " + preferredLanguage();
    // When the environment gives no locale, the country line reads en_US_POSIX.
    body += " \nCountry: " + (locale.empty() ? std::string("en_US_POSIX") : locale);
    body += " \nApp Version: " + infoText("CFBundleVersion");
    return body;
}

void SMViewController::sendFeedbackMail(const std::string& recipient, int stars) {
    // Without a mail account, the alert with its single Ok button is presented instead of a
    // composer.
    if (!ui::MailComposeViewController::canSendMail()) {
        auto alert = SMUIAlertController::makeAlertWithStyles(
            std::string("Unable to Send Email"),
            std::string("Your device could not send e-mail.  Please check e-mail configuration and try again."),
            ui::AlertControllerStyle::Alert, {{"Ok", ui::AlertActionStyle::Cancel}}, nullptr);
        presentViewController(alert, true);
        return;
    }
    auto mail = std::make_shared<ui::MailComposeViewController>();
    auto self = std::static_pointer_cast<SMViewController>(shared_from_this());
    // Aliasing pointer: it points at the delegate base but shares ownership of the controller, so
    // the composer keeps the controller alive while it holds the delegate.
    mail->mailComposeDelegate = std::shared_ptr<ui::MailComposeViewControllerDelegate>(self, this);
    mail->setToRecipients({recipient});
    mail->setSubject(feedbackMailSubject());
    mail->setMessageBody(feedbackMailBody(stars), false);
    presentViewController(mail, true);
}

void SMViewController::mailComposeControllerDidFinish(ui::MailComposeViewController&, ui::MailComposeResult,
                                                      const std::optional<std::string>&) {
    // Dismisses whenever something is presented, whatever the result or error.
    if (presentedViewController()) dismissViewController(true);
}

void SMViewController::openStorePage(const std::string& appId, std::shared_ptr<SMViewController> presenter) {
    // A controller is found only when the top-most one is an SMViewController; otherwise presenter
    // stays null.
    if (!presenter) presenter = std::dynamic_pointer_cast<SMViewController>(topmostViewController());
    svc::Analytics::logEvent("open_App_Store", {{"appleId", appId}});
    const svc::Device& device = svc::Device::current();
    const bool landscape = device.statusBarOrientation == svc::InterfaceOrientation::LandscapeLeft ||
                           device.statusBarOrientation == svc::InterfaceOrientation::LandscapeRight;
    // On a landscape phone the web page opens even when there is no presenter.
    if (landscape && device.isPhone()) {
        // Store identifiers are digits; anything else makes no address and nothing opens.
        const std::string url = svc::StoreProductViewController::webPageURL(appId);
        if (!url.empty()) svc::URLOpener::openURL(url);
        return;
    }
    if (!presenter) {
        fnd::consoleLog("openStorePage: no view controller to present the store page of " + appId);
        return;
    }
    auto page = std::make_shared<svc::StoreProductViewController>();
    // The same aliasing as the mail delegate: the store page's delegate keeps the presenter alive.
    page->delegate = std::shared_ptr<svc::StoreProductViewControllerDelegate>(presenter, presenter.get());
    page->loadProduct(appId, [](bool, const std::optional<std::string>& error) {
        // The load result is only logged; the page is presented right away, without waiting for
        // the load.
        fnd::consoleLog("Load Store Product with error: " + error.value_or("nil"));
    });
    presenter->presentViewController(page, true);
}

// Dismisses whatever this controller presents once the store page finishes.
void SMViewController::productViewControllerDidFinish(svc::StoreProductViewController&) { dismissViewController(true); }
