#include "Platform/Services/RemoteConfig.h"

#include <cstdlib>
#include <memory>

namespace svc {

namespace {
std::unique_ptr<RemoteConfig>& slot() {
    static std::unique_ptr<RemoteConfig> config;
    return config;
}
} // namespace

RemoteConfig& RemoteConfig::shared() {
    if (!slot()) slot().reset(new RemoteConfig());
    return *slot();
}

void RemoteConfig::resetShared() { slot().reset(new RemoteConfig()); }

void RemoteConfig::setDefaults(const fnd::Dictionary& defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = defaults;
}

fnd::Value RemoteConfig::valueForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

std::optional<double> RemoteConfig::numberForKey(const std::string& key) const {
    const fnd::Value value = valueForKey(key);
    if (value.isNumber()) return value.asDouble();
    if (const std::string* text = value.asString(); text && !text->empty()) {
        char* end = nullptr;
        const double number = std::strtod(text->c_str(), &end);
        if (end && *end == '\0') return number;
    }
    return std::nullopt;
}

void RemoteConfig::setFetchedValueAndActivate(const std::string& key, const fnd::Value& value) {
    std::lock_guard lock(mutex_);
    active_[key] = value;
}

} // namespace svc
