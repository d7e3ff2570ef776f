/*
 * Collects the program's store keys and remote-configuration defaults, and wires the services up
 * at launch. At launch the keys are declared before any store write, then the defaults go to the
 * shared rewarded-video client. That only happens if no client exists yet, and this delegate then
 * becomes the client's delegate. Each activation posts a notification, refetches remote
 * configuration and counts a session. Each foreground return puts the rating prompt's use count on
 * the main queue.
 */
#include "App/AppDelegate.h"

#include "Editor/ZMEUserData.h"
#include "GameItem/ZMGameSound.h"
#include "GameItem/ZMKnifeType.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Desktop/WindowPlacement.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/MailComposer.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/Services/RewardedVideo.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGameManager.h"
#include "SMSDK/NewGame_MoreGames/QPNewGameNode.h"
#include "SMSDK/QPAppConfig.h"
#include "SMSDK/QPClickAdAnalytics.h"
#include "SMSDK/RatePrompter.h"
#include "SMSDK/SMButton.h"
#include "SMSDK/SMViewController.h"
#include "Scene/ZMGiftTimeNode.h"
#include "Scene/ZMShareDefaults.h"

namespace {
// A key that is missing from Info.json, or is not a string, comes back as an empty string.
std::string info(const std::string& key) { return fnd::Bundle::main().objectForInfoDictionaryKey(key).stringOr(""); }
} // namespace

fnd::Dictionary AppDelegate::remoteConfigDefaults() {
    // Four gift amounts default to 50 each; the page, id and path entries come from the share
    // defaults.
    return {
        {"ZM_ShareFBPath", defaultShareFBPath()},
        {"ZM_ShareFBGift", 50},
        {"ZM_GoFBGift", 50},
        {"ZM_GoIGGift", 50},
        {"ZM_GoFBPath", ZMShareDefaults::facebookPage()},
        {"ZM_GoFBId", ZMShareDefaults::facebookPageId()},
        {"ZM_GoIGPath", ZMShareDefaults::instagramPage()},
        {"ZM_GoIGId", ZMShareDefaults::instagramUser()},
        {"ZM_ShareTTPath", defaultShareTTPath()},
        {"ZM_ShareTTGift", 50},
        {"ZM_HashTag", shareHashTag()},
    };
}

void AppDelegate::playButtonClickSound() {
    // Without a shared player the click is silently skipped.
    if (auto* player = audio::SoundPlayer::shared()) player->playEffect("Button1.mp3", 1.0f, 1.0f, 0.0f, false);
}

std::string AppDelegate::rewardVideoAdUnitId() { return info("ZMRewardVideoAdUnitId"); }

std::vector<std::string> AppDelegate::testDeviceIds() {
    std::vector<std::string> ids;
    // A missing or non-array entry yields no ids, and array items that are not strings are
    // dropped.
    if (auto list = fnd::Bundle::main().objectForInfoDictionaryKey("ZMTestDeviceIds").asArray())
        for (const auto& id : *list)
            if (const std::string* text = id.asString()) ids.push_back(*text);
    return ids;
}

std::vector<std::string> AppDelegate::storeKeys() {
    std::vector<std::string> keys;
    // The lists are appended in this order and duplicates are kept, so one key may appear more
    // than once.
    for (auto list : {ZMUserData::storeKeys(), ZMUserSetting::storeKeys(), ZMKnifeType::rewardVideosKeys(),
                      QPClickAdAnalytics::storeKeys()})
        keys.insert(keys.end(), list.begin(), list.end());
    // Single keys owned by other classes follow the lists, each copied into its own string.
    for (const char* key : {ZMEUserData::kZMEUserDefaultJsonFileNames, ZMGiftTimeNode::kZMUserDefaultLastFreeGift,
                            QPAppClient::userKeyRewardVideoCount, QPAppClient::userKeyCurrentDay,
                            QPAppClient::userKeyPlayCount, RatePrompter::kCurrentVersion, RatePrompter::kFirstUseDate,
                            RatePrompter::kUseCount, RatePrompter::kDeclinedToRate, RatePrompter::kRatedCurrentVersion,
                            RatePrompter::kRatedAppWithNativeRating, RatePrompter::kReminderRequestDate,
                            QPMoreGameManager::kImageURLsKey, QPMoreGameManager::kNamesKey, QPMoreGameManager::kAppIdsKey,
                            QPNewGameNode::kAppIdKey, QPNewGameNode::kImageURLKey, input::WindowPlacement::storeKey,
                            svc::MailComposer::kAccountConfiguredKey})
        keys.emplace_back(key);
    return keys;
}

bool AppDelegate::didFinishLaunching(ui::Application&) {
    // Before anything writes the store: a key kept only by a screen this session never opens
    // (the editor's level list) is the program's all the same.
    fnd::UserDefaults::declareProgramKeys(storeKeys());
    // The cloud services: analytics (appended to the data folder's file) is all there is here.
    svc::Analytics::setWritesFile(true);
    // Built on every launch, but only read below when no shared client exists yet.
    const fnd::Dictionary defaults = remoteConfigDefaults();
    svc::RewardedVideo::start(info("ZMAdAppId"));
    QPAppConfig::setupKeys("ZM");
    // An existing shared client keeps its own defaults; these are not merged into it.
    if (!QPAppClient::shared()) QPAppClient::createShared(defaults);
    // Null when this delegate is not owned by a shared pointer (then the bundle's unit is used).
    QPAppClient::shared()->delegate = weak_from_this().lock();
    RatePrompter::appId = ZMShareDefaults::storeId();
    svc::Analytics::logEvent("app_open");
    ZMGameSound::preloadSounds();
    ZMUserSetting::shared().applySoundSwitches();
    // The hook needs no capture, since the click sound is a static call.
    selectSoundHook = [](SMButton*) { playButtonClickSound(); };
    return true;
}

void AppDelegate::applicationDidBecomeActive(ui::Application&) {
    fnd::NotificationCenter::defaultCenter().post(kNotificationInterstitialDidFailToPresent);
    svc::RemoteConfig::shared().fetch(0, &QPAppConfig::handleRemoteConfigFetch);
    ZMUserSetting::trackSession();
}

void AppDelegate::applicationWillEnterForeground(ui::Application&) {
    // Deferred to the main queue, so the rating prompt runs after the current event finishes.
    fnd::DispatchQueue::main().async([] { RatePrompter::appEnteredForeground(true); });
}
