/*
 * Asks the player to rate the game, using process-wide static settings and a lazily made shared
 * instance. Its constructor records the tracked version and the first-use date.
 * appEnteredForeground counts a use in incrementUseAndRate. When the gates pass, it queues
 * showRatingAlert on the main queue through the shared slot. A button tap is queued again to
 * alertButtonTapped, which records a decline, records a reminder date, or calls rateApp. Alert
 * texts come from the localization bundle, with each "%@" replaced by the app name.
 */
#include "SMSDK/RatePrompter.h"

#include <utility>
#include <vector>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/SharedSlot.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Device.h"
#include "Platform/Services/Reachability.h"
#include "Platform/Services/StoreReview.h"
#include "Platform/Services/URL.h"
#include "Platform/Services/URLOpener.h"
#include "SMSDK/SMAlertHelper.h"
#include "SMSDK/SMUIAlertController.h"

std::string RatePrompter::appId = "0";
double RatePrompter::promptAfterDays = 10.0;
int RatePrompter::promptAfterUses = 10;
double RatePrompter::remindAfterDays = 1.0;
bool RatePrompter::debugMode = false;
bool RatePrompter::offerRemindButton = true;
bool RatePrompter::useSystemReview = true;
std::weak_ptr<RatePrompterDelegate> RatePrompter::delegate;

namespace {

constexpr double kSecondsPerDay = 86400;

fnd::UserDefaults& store() { return fnd::UserDefaults::standard(); }

void storeBool(bool value, const char* key) {
    store().setBool(value, key);
    store().synchronize();
}

// The localization bundle once chosen: the resource bundle, or null for the main one.
std::optional<std::shared_ptr<const fnd::Bundle>>& chosenBundle() {
    // An empty optional means the bundle is not looked up yet; a held null pointer means it was
    // looked up and none was found, so the lookup runs once.
    static std::optional<std::shared_ptr<const fnd::Bundle>> bundle;
    return bundle;
}

template <class Call>
void tellPromptDelegate(Call&& call) {
    if (auto d = RatePrompter::delegate.lock()) call(*d);
}

} // namespace

RatePrompter& RatePrompter::shared() {
    return fnd::SharedSlot<RatePrompter>::instance();
}

void RatePrompter::resetShared() {
    fnd::SharedSlot<RatePrompter>::reset();
    // The bundle choice is cleared too, so the next use looks it up again.
    chosenBundle().reset();
}

const fnd::Bundle& RatePrompter::localizationBundle() {
    auto& chosen = chosenBundle();
    if (!chosen) chosen = fnd::Bundle::main().resourceBundle("RatePrompter");
    return *chosen ? **chosen : fnd::Bundle::main();
}

void RatePrompter::productViewControllerDidFinish(svc::StoreProductViewController& controller) {
    controller.dismissViewController(true);
}

RatePrompter::RatePrompter() {
    openInAppStore = svc::Device::current().systemVersionAtLeast("7");
    // The bundle's version (Info.json always has one; a missing one tracks as "").
    const std::string version = fnd::Bundle::main().objectForInfoDictionaryKey("CFBundleVersion").stringOr("");
    std::string tracked;
    // On the very first run, the bundle's version is stored as the tracked one. Once a version is
    // stored, it is kept even when the bundle's version changes.
    if (auto stored = store().stringForKey(kCurrentVersion)) {
        tracked = *stored;
    } else {
        tracked = version;
        store().setString(version, kCurrentVersion);
    }
    if (debugMode) fnd::consoleLog("RATEPROMPTER Tracking version: " + tracked);
    // The first-use date is only written while the tracked version matches the bundle's, and never
    // overwritten once it is positive.
    if (tracked == version) {
        if (store().doubleForKey(kFirstUseDate) > 0) return;
        store().setDouble(fnd::Clock::secondsSinceReferenceDate(), kFirstUseDate);
    }
}

void RatePrompter::appEnteredForeground(bool canPrompt) { shared().incrementUseAndRate(canPrompt); }

bool RatePrompter::connectedToNetwork() {
    // Reachable (2) and no connection required (4).
    auto flags = svc::Reachability::flagsForZeroAddress();
    // Bit 2 must be set and bit 4 clear: flags 2 give true, and flags 6 or 0 give false.
    return flags && (*flags & 6) == 2;
}

void RatePrompter::incrementUseAndRate(bool canPrompt) {
    // The use is counted before any gate, so uses add up even when prompting is not allowed or the
    // device is offline.
    store().incrementInteger(kUseCount);
    store().synchronize();
    if (!canPrompt) return;
    if (!connectedToNetwork()) return;
    if (store().boolForKey(kDeclinedToRate)) return;
    if (store().boolForKey(kRatedCurrentVersion)) return;
    if (!ratingConditionsHaveBeenMet()) return;
    fnd::DispatchQueue::main().async([] {
        // The instance is looked up through the slot when the block runs, so nothing is shown if
        // the shared instance was reset in between.
        if (auto& prompter = fnd::SharedSlot<RatePrompter>::slot()) prompter->showRatingAlert(offerRemindButton);
    });
}

bool RatePrompter::ratingConditionsHaveBeenMet() const {
    if (debugMode) return true;
    const double now = fnd::Clock::secondsSinceReferenceDate();
    // With a first use at time T, the prompt waits until T plus 10 × 86400 seconds.
    if (now < store().doubleForKey(kFirstUseDate) + promptAfterDays * kSecondsPerDay) return false;
    if (store().integerForKey(kUseCount) < promptAfterUses) return false;
    // With no reminder recorded, the time and use gates above are enough; after a reminder at R,
    // the prompt waits until R plus 86400 seconds.
    if (store().objectForKey(kReminderRequestDate).isNull()) return true;
    return now >= store().doubleForKey(kReminderRequestDate) + remindAfterDays * kSecondsPerDay;
}

void RatePrompter::showRatingAlert(bool remindButton) {
    std::vector<std::pair<std::string, ui::AlertActionStyle>> buttons{{rateButtonTitle(), ui::AlertActionStyle::Default}};
    if (remindButton) buttons.emplace_back(localizedText("Remind me later"), ui::AlertActionStyle::Default);
    buttons.emplace_back(localizedText("No, Thanks"), ui::AlertActionStyle::Default);
    // Rate is always at index 0; No Thanks is at index 2 with the remind button and at index 1
    // without it.
    const size_t declineIndex = buttons.size() - 1;
    auto alert = SMUIAlertController::makeAlertWithStyles(
        title(), message(), ui::AlertControllerStyle::Alert, buttons, [declineIndex](ui::AlertAction&, size_t index) {
            fnd::DispatchQueue::main().async([index, declineIndex] {
                if (auto& prompter = fnd::SharedSlot<RatePrompter>::slot()) prompter->alertButtonTapped(index, declineIndex);
            });
        });
    // Without a top controller nothing is presented, and no delegate report is sent.
    if (auto top = SMAlertHelper::topMostController()) top->presentViewController(alert, true);
}

void RatePrompter::alertButtonTapped(size_t index, size_t declineIndex) {
    // Decline is checked first because without the remind button index 1 is No Thanks, not Remind
    // me later.
    if (index == declineIndex) {
        storeBool(true, kDeclinedToRate);
        tellPromptDelegate([](RatePrompterDelegate& d) { d.ratePrompterDidDeclineToRate(); });
    } else if (index == 1) {
        tellPromptDelegate([](RatePrompterDelegate& d) { d.ratePrompterDidOptToRemindLater(); });
        store().setDouble(fnd::Clock::secondsSinceReferenceDate(), kReminderRequestDate);
        store().synchronize();
    } else if (index == 0) {
        rateApp();
        tellPromptDelegate([](RatePrompterDelegate& d) { d.ratePrompterDidOptToRate(); });
    }
}

std::string RatePrompter::reviewURL() {
    std::string host = fnd::Bundle::main().objectForInfoDictionaryKey("ZMStoreHost").stringOr("apps.example.com");
    return "https://" + host + "/app/id" + svc::URL::percentEncode(appId) + "?action=write-review";
}

void RatePrompter::rateApp() {
    // rateApp is static and is also called from the play flow, so the shared instance is made
    // first to run the version and first-use tracking.
    shared();
    storeBool(true, kRatedCurrentVersion);
    // The system review request is made at most once, guarded by the native-rating flag. After
    // that, or when useSystemReview is off or the system is older than 10.3, each call opens the
    // review page and posts the notification.
    if (!store().boolForKey(kRatedAppWithNativeRating) && useSystemReview &&
        svc::Device::current().systemVersionAtLeast("10.3")) {
        svc::StoreReview::requestReview();
        storeBool(true, kRatedAppWithNativeRating);
        return;
    }
    const std::string url = reviewURL();
    fnd::EventLog::emit("ratePrompter", {{"action", "openReviewPage"}, {"url", url}});
    svc::URLOpener::openURL(url);
    fnd::NotificationCenter::defaultCenter().post(notificationUserRateApp);
}

std::string RatePrompter::appName() {
    // A found name is kept for later calls; the "app" fallback is not kept, so the lookup repeats.
    if (_RATEPROMPTER_APP_NAME) return *_RATEPROMPTER_APP_NAME;
    const fnd::Bundle& bundle = fnd::Bundle::main();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        fnd::Value value = bundle.objectForInfoDictionaryKey(key);
        if (const std::string* name = value.asString()) {
            _RATEPROMPTER_APP_NAME = *name;
            return *name;
        }
    }
    return "app";
}

std::string RatePrompter::localizedText(const std::string& key) {
    std::string text = localizationBundle().localizedString(key, "", kStringsTable);
    size_t placeholders = 0;
    // This counts the non-overlapping "%@" occurrences, and one copy of the app name is passed per
    // occurrence: "Rate %@" has 1 and gives "Rate" followed by the name.
    for (size_t at = text.find("%@"); at != std::string::npos; at = text.find("%@", at + 2)) ++placeholders;
    return fnd::substitutePlaceholders(text, std::vector<std::string>(placeholders, appName()));
}

std::string RatePrompter::title() { return localizedText("Rate %@"); }

std::string RatePrompter::message() {
    return localizedText(
        "If you enjoy using %@, would you mind taking a moment to rate it? It won't take more than a minute. Thanks for "
        "your support!");
}

// The button uses the same key as the title, so both show the same text.
std::string RatePrompter::rateButtonTitle() { return localizedText("Rate %@"); }
