// The SDK's services: rewarded videos, remote configuration, the rating prompt and overlay.
//
//   video-outcome rewarded|failed|early-close|late-reward|leave
//                              how the videos that follow end (load fails, closed early, the
//                              reward after the close, a click through it); a player gets
//                              "rewarded"
//   video-finish               runs the video on screen to its end at once, as its outcome ends it
//   config KEY VALUE           sets a fetched remote-configuration value and activates it (VALUE
//                              is read as JSON when it is a number, true/false or "text", else
//                              taken as text)
//   network-wait [SECONDS]     waits (real time, at most SECONDS, default 15) until the transfers
//                              in flight are done and what they report has run
//   rating [show|star N|later|key NAME]
//                              prints the rating prompt and the overlay; `show` opens the
//                              overlay, `star`/`later` tap it, `key` presses a key on it
//   store-page ID [done]       opens the store page of an application as the new-game tile does;
//                              `done` closes the page on top
#include <string>

#include "CommandTable.h"
#include "Host.h"
#include "Output.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/HTTPClient.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/Services/RewardedVideo.h"
#include "Platform/Services/StoreProductViewController.h"
#include "Platform/Services/StoreReview.h"
#include "Platform/UIKit/Application.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/QPAppConfig.h"
#include "SMSDK/RatePrompter.h"
#include "SMSDK/SMViewController.h"

namespace drive {
namespace {

// The game's remote-configuration keys ("ZM_..."), as its launch sets them up, so that `config`
// names them the same way before and after the application starts.
const bool kGameKeys = (QPAppConfig::setupKeys("ZM"), true);

// The base view controller on screen; the application starts (with one as its root) when the
// script has not started it yet.
std::shared_ptr<SMViewController> controller(Host& host) {
    if (!ui::Application::shared()) {
        static ui::Application* app = new ui::Application(host.view());  // lives as long as the process
        app->window()->setRootViewController(std::make_shared<SMViewController>());
        app->launch();
    }
    auto current = SMViewController::currentViewController();
    if (!current) throw CommandError("no base view controller is on screen");
    return current;
}

Registration videoOutcome("video-outcome", "rewarded|failed|early-close|late-reward|leave", [](Host&, const Command& c) {
    c.expectCount(1);
    auto outcome = svc::RewardedVideo::outcomeNamed(c.text(0));
    if (!outcome) throw CommandError("'video-outcome' takes rewarded, failed, early-close, late-reward or leave");
    svc::RewardedVideo::shared().setOutcome(*outcome);
    printEvent("video-outcome", {{"outcome", c.text(0)}});
});

Registration videoFinish("video-finish", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    if (!svc::RewardedVideo::shared().finish()) throw CommandError("no video is playing");
    host.view().step();  // the network's reports arrive on the main queue
});

Registration config("config", "KEY VALUE", [](Host&, const Command& c) {
    if (c.args.size() < 2) throw CommandError("'config' takes KEY VALUE");
    const std::string& key = c.text(0);
    std::string text = c.rest.substr(c.rest.find(key) + key.size());
    text.erase(0, text.find_first_not_of(" \t"));
    fnd::Value value = text;
    if (auto parsed = fnd::Json::parse(text); parsed && (parsed->isNumber() || parsed->isString())) value = *parsed;
    svc::RemoteConfig::shared().setFetchedValueAndActivate(key, value);
    printEvent("config", {{"key", key}, {"value", value}});
});

Registration networkWait("network-wait", "[SECONDS]", [](Host& host, const Command& c) {
    double seconds = 15;
    if (!c.args.empty()) {
        c.expectCount(1);
        seconds = c.number(0);
        if (seconds < 0 || seconds > 120) throw CommandError("'network-wait' takes 0 to 120 seconds");
    }
    // A completion may start the next transfer (a lookup its icon's download): a few rounds.
    bool idle = true;
    for (int round = 0; round < 4; ++round) {
        idle = svc::HTTPClient::waitUntilIdle(seconds) && fnd::DispatchQueue::global().waitUntilIdle(seconds) && idle;
        host.view().step();
    }
    if (!idle) throw CommandError("transfers were still running after " + std::to_string(int(seconds)) + " s");
});

void printRating(const std::shared_ptr<SMViewController>& vc) {
    const auto& store = fnd::UserDefaults::standard();
    fnd::Array stars;
    if (vc)
        for (const auto& star : vc->starButtons) {
            auto image = star->imageForState(ui::ControlState::Normal);
            const bool selected = image && image->name() == "SMRatingStarSelected";
            stars.emplace_back(selected);
        }
    const double firstUse = store.doubleForKey(RatePrompter::kFirstUseDate);
    const fnd::Value reminder = store.objectForKey(RatePrompter::kReminderRequestDate);
    const double now = fnd::Clock::secondsSinceReferenceDate();
    fnd::Dictionary prompt;
    prompt["useCount"] = store.integerForKey(RatePrompter::kUseCount);
    prompt["daysSinceFirstUse"] = firstUse > 0 ? (now - firstUse) / 86400 : 0.0;
    prompt["declined"] = store.boolForKey(RatePrompter::kDeclinedToRate);
    prompt["rated"] = store.boolForKey(RatePrompter::kRatedCurrentVersion);
    prompt["nativeRatingRequested"] = store.boolForKey(RatePrompter::kRatedAppWithNativeRating);
    prompt["reviewRequests"] = svc::StoreReview::requestCount();
    prompt["playCount"] = QPAppClient::playCount();
    if (!reminder.isNull()) prompt["daysSinceReminder"] = (now - store.doubleForKey(RatePrompter::kReminderRequestDate)) / 86400;
    fnd::Dictionary fields;
    fields["overlay"] = vc && vc->isRatingViewOpen();
    fields["stars"] = stars;
    fields["continuation"] = vc && bool(vc->completedRatingBlock);
    fields["prompt"] = prompt;
    printEvent("rating", fields);
}

Registration rating("rating", "[show|star N|later|key NAME]", [](Host& host, const Command& c) {
    if (c.args.empty()) {
        printRating(SMViewController::currentViewController());
        return;
    }
    auto vc = controller(host);
    const std::string& what = c.text(0);
    if (what == "show") {
        c.expectCount(1);
        vc->showRatingView();
    } else if (what == "star") {
        c.expectCount(2);
        const double n = c.number(1);
        if (n < 1 || n > 5 || n != double(int(n))) throw CommandError("'rating star' takes 1 to 5");
        if (!vc->isRatingViewOpen()) throw CommandError("the rating overlay is not open");
        vc->starButtons.at(size_t(n) - 1)->sendActions(ui::ControlEvent::TouchDown);
    } else if (what == "later") {
        c.expectCount(1);
        if (!vc->isRatingViewOpen()) throw CommandError("the rating overlay is not open");
        vc->btnRatingLater();
    } else if (what == "key") {
        c.expectCount(2);
        if (!vc->handleRatingKey(c.text(1))) throw CommandError("the rating overlay is not open");
    } else {
        throw CommandError("'rating' takes show, star N, later or key NAME");
    }
    host.view().step();
    printRating(vc);
});

Registration storePage("store-page", "ID|done", [](Host& host, const Command& c) {
    c.expectCount(1);
    auto vc = controller(host);
    if (c.text(0) == "done") {
        auto page = std::dynamic_pointer_cast<svc::StoreProductViewController>(vc->presentedViewController());
        if (!page) throw CommandError("no store page is open");
        page->press(svc::StoreProductViewController::Button::Done);
    } else {
        SMViewController::openStorePage(c.text(0), vc);
    }
    host.view().step();
    auto page = std::dynamic_pointer_cast<svc::StoreProductViewController>(vc->presentedViewController());
    printEvent("store-page", {{"open", bool(page)}, {"itemIdentifier", page ? page->itemIdentifier() : ""}});
});

} // namespace
} // namespace drive
