#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Value.h"

namespace svc {

enum class RemoteConfigFetchStatus { NoFetchYet, Success, Failure, Throttled };

// Remote configuration: registered defaults, and the active values that lookups read (the
// activated fetched value of a key, else its default). No source is configured yet: every fetch
// fails at once and the defaults stay in force. Lookups and setDefaults are thread-safe.
class RemoteConfig {
public:
    using Completion = std::function<void(RemoteConfigFetchStatus status, const std::optional<std::string>& error)>;

    static RemoteConfig& shared();

    void setDefaults(const fnd::Dictionary& defaults);
    // Runs the completion before returning.
    void fetch(double expirationSeconds, Completion completion);
    // Makes the last fetched values active; false when there were none to activate.
    bool activate();
    RemoteConfigFetchStatus lastFetchStatus() const;

    // The active value: a text as it is; a number in decimal; a Bool "true" or "false"; nullopt
    // for other values or none.
    std::optional<std::string> stringForKey(const std::string& key) const;
    fnd::Value valueForKey(const std::string& key) const;

private:
    RemoteConfig() = default;

    mutable std::mutex mutex_;
    fnd::Dictionary defaults_;
    RemoteConfigFetchStatus status_ = RemoteConfigFetchStatus::NoFetchYet;
};

} // namespace svc
