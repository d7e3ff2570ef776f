#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Value.h"
#include "Platform/UIKit/Window.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SMAppDelegate.h"

// The game's application delegate. At launch it declares the program's store keys, then sets
// every service up before the first screen (the root view controller loads after it):
// analytics, the remote-configuration defaults, the advertising network, the rewarded-video
// client with this delegate, the rating prompt's store identifier, the sounds and the button
// click. At each activation (launch included) it lifts
// the base controller's waiting overlay, fetches the remote configuration and counts the
// session; on each return to the foreground (never at launch) the rating prompt counts a use
// after the current event.
class AppDelegate : public SMAppDelegate,
                    public QPAppClientDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    // The application's window; the platform sets it.
    std::shared_ptr<ui::Window> window;

    bool didFinishLaunching(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationWillEnterForeground(ui::Application& application) override;

    // The rewarded-video unit and the ad test devices (32 hexadecimal digits each), from the
    // bundle's Info.json.
    std::string rewardVideoAdUnitId() override;
    std::vector<std::string> testDeviceIds();

    // The game's remote-configuration keys and their defaults.
    static fnd::Dictionary remoteConfigDefaults();
    // Every key the program keeps in the store, whether a session touches it or not.
    static std::vector<std::string> storeKeys();
    // The click of every button without a press closure of its own: "Button1.mp3".
    static void playButtonClickSound();
};
