#include "SMSDK/QPAppConfig.h"

#include "Platform/Foundation/EventLog.h"

namespace {
std::string& storedPrefix() {
    static std::string prefix;
    return prefix;
}
} // namespace

void QPAppConfig::setupKeys(const std::string& prefix) { storedPrefix() = prefix; }

const std::string& QPAppConfig::prefix() { return storedPrefix(); }

void QPAppConfig::registerDefaults(const fnd::Dictionary& overrides) { svc::RemoteConfig::shared().setDefaults(overrides); }

void QPAppConfig::handleRemoteConfigFetch(svc::RemoteConfigFetchStatus status, const std::optional<std::string>& error) {
    if (status == svc::RemoteConfigFetchStatus::Success) {
        fnd::consoleLog("Hooray. Retrieved values from the cloud!");
        svc::RemoteConfig::shared().activate();
        return;
    }
    fnd::consoleLog("Uh-oh. Got an error fetching remote values: " + error.value_or("nil"));
}
