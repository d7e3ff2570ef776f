#include "Platform/Services/RemoteConfig.h"

#include <sstream>

namespace svc {

RemoteConfig& RemoteConfig::shared() {
    static RemoteConfig config;
    return config;
}

void RemoteConfig::setDefaults(const fnd::Dictionary& defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = defaults;
}

void RemoteConfig::fetch(double, Completion completion) {
    {
        std::lock_guard lock(mutex_);
        status_ = RemoteConfigFetchStatus::Failure;
    }
    if (completion) completion(RemoteConfigFetchStatus::Failure, std::string("no remote configuration source"));
}

bool RemoteConfig::activate() { return false; }

RemoteConfigFetchStatus RemoteConfig::lastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

fnd::Value RemoteConfig::valueForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = defaults_.find(key);
    return found == defaults_.end() ? fnd::Value() : found->second;
}

std::optional<std::string> RemoteConfig::stringForKey(const std::string& key) const {
    const fnd::Value value = valueForKey(key);
    if (const std::string* text = value.asString()) return *text;
    if (value.isBool()) return value.boolOr(false) ? "true" : "false";
    if (value.isInteger()) return std::to_string(value.intOr(0));
    if (value.isDouble()) {
        std::ostringstream out;
        out << value.doubleOr(0);
        return out.str();
    }
    return std::nullopt;
}

} // namespace svc
