#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Value.h"

namespace svc {

enum class RemoteConfigFetchStatus { NoFetchYet, Success, Failure, Throttled };

// Remote configuration: registered defaults, values fetched from a source, and the active values
// that lookups read (the activated fetched value of a key, else its default).
//
// The source is an http(s) URL when one is configured (Info.json "ZMRemoteConfigURL", the
// environment variable ZM_REMOTE_CONFIG_URL, or setSourceURL), else the file remote-config.json
// in the data folder. Either must hold one JSON object of key -> text, number or Bool. With
// neither, or a source that cannot be read or is not such an object, the fetch fails with the
// reason and nothing changes. Fetched values take effect only at activate.
//
// fetch reads on a worker thread, or fetches on the HTTP transport's thread, and calls its
// completion there. Lookups, activate and setDefaults are thread-safe.
class RemoteConfig {
public:
    using Completion = std::function<void(RemoteConfigFetchStatus status, const std::optional<std::string>& error)>;

    static constexpr double kURLTimeoutSeconds = 10;
    // The most read of a configuration, from the URL or the file (a larger file is not read).
    static constexpr size_t kMaxBodyBytes = 256 * 1024;

    static RemoteConfig& shared();
    // A fresh configuration (tests): no defaults, nothing fetched, the source from Info.json and
    // the environment again.
    static void resetShared();

    void setDefaults(const fnd::Dictionary& defaults);
    // Fetches unless a fetch succeeded less than `expirationSeconds` ago (then the completion
    // reports Throttled and the earlier values stand).
    void fetch(double expirationSeconds, Completion completion);
    // Makes the last fetched values active; false when there were none to activate.
    bool activate();
    RemoteConfigFetchStatus lastFetchStatus() const;

    // The active value: a number (a Bool reads 0 or 1; a text holding only a number reads as
    // it); nullopt for other values or none.
    std::optional<double> numberForKey(const std::string& key) const;
    // The active value: a text as it is; a number in decimal; a Bool "true" or "false"; nullopt
    // for other values or none.
    std::optional<std::string> stringForKey(const std::string& key) const;
    fnd::Value valueForKey(const std::string& key) const;

    // The URL to fetch from ("" for the data folder's file). Only http and https are fetched;
    // another scheme fails the fetch.
    void setSourceURL(std::string url);
    std::string sourceURL() const;
    static std::string localFilePath();
    void setURLTimeout(double seconds);

    // Sets one fetched value and activates it at once (the driver's `config`).
    void setFetchedValueAndActivate(const std::string& key, const fnd::Value& value);

private:
    RemoteConfig();
    // Parses fetched text into values; nullopt and an error for anything but a JSON object.
    static std::optional<fnd::Dictionary> parse(const std::string& text, std::string& error);
    void finishFetch(std::optional<fnd::Dictionary> values, const std::string& error, const Completion& completion);

    mutable std::mutex mutex_;
    fnd::Dictionary defaults_;
    fnd::Dictionary active_;
    std::optional<fnd::Dictionary> fetched_;
    std::optional<double> lastSuccess_;  // seconds since 1970
    RemoteConfigFetchStatus status_ = RemoteConfigFetchStatus::NoFetchYet;
    std::string url_;
    double timeout_ = kURLTimeoutSeconds;
};

} // namespace svc
