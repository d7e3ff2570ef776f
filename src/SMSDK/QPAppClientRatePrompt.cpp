// QPAppClient's rate request at the start of a play.
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Analytics.h"
#include "Platform/SpriteKit/Random.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/QPAppConfig.h"
#include "SMSDK/RatePrompter.h"
#include "SMSDK/SMAlertHelper.h"
#include "SMSDK/SMUIAlertController.h"
#include "SMSDK/SMViewController.h"

// Counts each play and decides whether to hold it for a rating request. checkRatePrompt adds one
// to the stored play count, then lets the play go on at once unless all of these hold: the count
// is at least 6, the remote force-rate percent is set and non-zero, a random draw falls under it,
// and the current version is not marked rated. When they all hold, it shows one of two prompts.
// The first is the current view controller's native rating overlay, which takes over the
// continuation. The second is an Ok/Later alert whose taps go to handleRateAlertButton. It returns
// true only when a prompt was shown and the continuation was deferred.
int QPAppClient::playCount() { return storedCount(userKeyPlayCount); }

bool QPAppClient::checkRatePrompt(std::function<void()> continuation) {
    auto& store = fnd::UserDefaults::standard();
    store.incrementInteger(userKeyPlayCount);
    store.synchronize();
    // Every early exit goes through here, so it both resumes the play and reports that nothing was
    // shown.
    auto runNow = [&continuation] {
        if (continuation) continuation();
        return false;
    };
    // The count was already raised above, so the first five plays never prompt and the sixth is
    // the first one that can.
    if (playCount() < 6) return runNow();
    const auto percent = QPAppConfig::forceRatePercent();
    // An unset or zero percent turns the prompt off; the registered default is 0.
    if (!percent || *percent == 0) return runNow();
    const int draw = int(sk::Random::shared().uniform(100));
    // With a percent of 30, a draw of 29 goes on to prompt and a draw of 30 plays on.
    if (!(draw < *percent)) return runNow();
    // Making the shared prompter runs its constructor, which records the tracked version and
    // first-use date before the rated flag is read.
    RatePrompter::shared();
    if (store.boolForKey(RatePrompter::kRatedCurrentVersion)) return runNow();

    if (QPAppConfig::nativeRatePopupEnable().value_or(false)) {
        // Without a controller to show the overlay on, the play goes on at once.
        auto controller = SMViewController::currentViewController();
        if (!controller) return runNow();
        controller->showRatingView();
        // From here the play resumes only through completedRatingBlock; continuation is
        // moved-from, so it must not be used after this line.
        controller->completedRatingBlock = std::move(continuation);
        return true;
    }
    auto top = SMAlertHelper::topMostController();
    if (!top) return runNow();  // no alert can be shown: the play goes on at once
    auto alert = SMUIAlertController::makeAlert(
        std::string("We Need Your Support"),
        std::string("If you enjoy playing, please rate us 5-Stars to encourage us. Thank you!"),
        ui::AlertControllerStyle::Alert, {"Ok", "Later"},
        [continuation](ui::AlertAction&, size_t index) { handleRateAlertButton(index, continuation); });
    top->presentViewController(alert, true);
    return true;
}

void QPAppClient::handleRateAlertButton(size_t index, const std::function<void()>& continuation) {
    // Index 0 is "Ok" and index 1 is "Later", in the order of the button titles above; only the
    // Later path runs the continuation here.
    if (index == 0) {
        svc::Analytics::logEvent("button_selected", {{"buttonName", "Button_Play_Rate"}});
        RatePrompter::rateApp();
    } else if (index == 1) {
        fnd::consoleLog("Later");
        svc::Analytics::logEvent("button_selected", {{"buttonName", "Button_Play_Rate_Later"}});
        if (continuation) continuation();
    }
}
