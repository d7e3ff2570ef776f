#include "SMSDK/QPAppClient.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/RemoteConfig.h"
#include "SMSDK/QPAppConfig.h"

namespace {
std::unique_ptr<QPAppClient>& instance() {
    static std::unique_ptr<QPAppClient> client;
    return client;
}

int storedInteger(const char* key) {
    return int(fnd::UserDefaults::standard().integerForKey(key));
}

void storeInteger(int value, const char* key) {
    auto& store = fnd::UserDefaults::standard();
    store.setInteger(value, key);
    store.synchronize();
}
} // namespace

QPAppClient* QPAppClient::shared() { return instance().get(); }

QPAppClient& QPAppClient::createShared(const fnd::Dictionary& defaults) {
    instance() = std::make_unique<QPAppClient>(defaults);
    return *instance();
}

void QPAppClient::destroyShared() { instance().reset(); }

QPAppClient::QPAppClient(const fnd::Dictionary& defaults) {
    QPAppConfig::registerDefaults(defaults);
    svc::RemoteConfig::shared().fetch(0, &QPAppConfig::handleRemoteConfigFetch);
    resetDailyCountersIfNeeded();
}

int QPAppClient::rewardVideoCount() const { return storedInteger(userKeyRewardVideoCount); }

int QPAppClient::currentDay() const { return storedInteger(userKeyCurrentDay); }

void QPAppClient::resetDailyCountersIfNeeded() {
    int today = int(fnd::Clock::daysSince1970());
    if (currentDay() >= today) return;
    storeInteger(today, userKeyCurrentDay);
    storeInteger(0, userKeyRewardVideoCount);
}

void QPAppClient::loadRewardVideo() {}

bool QPAppClient::isRewardVideoAvailable() {
    resetDailyCountersIfNeeded();
    return rewardVideoReady && (rewardVideoLimit == 0 || rewardVideoCount() < rewardVideoLimit);
}

void QPAppClient::showRewardVideo(std::function<void()> success, std::function<void()> failure) {
    if (!isRewardVideoAvailable()) {
        fnd::consoleLog("Can't show rewarded video");
        if (failure) failure();
        return;
    }
    storeInteger(rewardVideoCount() + 1, userKeyRewardVideoCount);
    fnd::EventLog::emit("rewardVideo", {{"action", "show"}});
    fnd::DispatchQueue::main().async([success = std::move(success)] {
        if (success) success();
    });
}
