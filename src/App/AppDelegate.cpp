#include "App/AppDelegate.h"

#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Services/Analytics.h"
#include "SMSDK/QPAppClient.h"

bool AppDelegate::didFinishLaunching(ui::Application& application) {
    // Space and Enter tap the middle of the screen, as a touch there would.
    if (sk::Platform* platform = application.platform()) platform->centreTapKeys = {sk::Key::Space, sk::Key::Enter};
    if (!audio::SoundPlayer::shared()) audio::SoundPlayer::createShared(audio::BackendKind::Sdl);
    if (!QPAppClient::shared()) QPAppClient::createShared();
    svc::Analytics::logEvent("app_open");
    ZMGameSound::preloadSounds();
    ZMUserSetting::shared().applySoundSwitches();
    return true;
}

void AppDelegate::applicationDidBecomeActive(ui::Application&) {
    // No splash interstitial is ever shown: report that at once, as the base controller expects.
    fnd::NotificationCenter::defaultCenter().post("notificationInterstitialDidFailToPresent");
    ZMUserSetting::trackSession();
}
