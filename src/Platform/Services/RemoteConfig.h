#pragma once
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Value.h"

namespace svc {

// Remote configuration: registered defaults and the active values that lookups read (the
// activated fetched value of a key, else its default). Thread-safe.
class RemoteConfig {
public:
    static RemoteConfig& shared();
    // A fresh configuration (tests): no defaults, nothing fetched.
    static void resetShared();

    void setDefaults(const fnd::Dictionary& defaults);

    // The active value: a number (a Bool reads 0 or 1; a text holding only a number reads as
    // it); nullopt for other values or none.
    std::optional<double> numberForKey(const std::string& key) const;
    fnd::Value valueForKey(const std::string& key) const;

    // Sets one fetched value and activates it at once.
    void setFetchedValueAndActivate(const std::string& key, const fnd::Value& value);

private:
    RemoteConfig() = default;
    mutable std::mutex mutex_;
    fnd::Dictionary defaults_;
    fnd::Dictionary active_;
};

} // namespace svc
