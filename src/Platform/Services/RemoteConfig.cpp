/*
 * Keeps three layers of configuration values behind one mutex: registered defaults, a pending
 * fetched dictionary, and the active dictionary that lookups read. fetch copies the source URL and
 * timeout under the lock. It then reads either an http(s) URL through HTTPClient or the data
 * folder's file on a global worker. Every path ends in finishFetch, which records the status and
 * stores the values as pending. Nothing is visible until activate moves the pending values into
 * the active dictionary. Lookups try active values first, then defaults.
 */
#include "Platform/Services/RemoteConfig.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Services/HTTPClient.h"

namespace svc {

namespace {

RemoteConfig*& sharedConfig() {
    static RemoteConfig* config = nullptr;
    return config;
}

std::string configuredURL() {
    // The environment variable wins over the bundle's Info dictionary key, and an empty text means
    // the local file is read instead.
    if (const char* env = std::getenv("ZM_REMOTE_CONFIG_URL")) return env;
    return fnd::Bundle::main().objectForInfoDictionaryKey("ZMRemoteConfigURL").stringOr("");
}

bool isWebURL(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// A text that is one number and nothing else.
std::optional<double> numberInText(const std::string& text) {
    // strtod would skip leading whitespace itself, so " 12" is refused here to keep the whole text
    // a single number.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed and the value finite: "2.5" gives 2.5, but "2.5x" stops
    // early and "1e400" overflows to infinity, so both give nullopt.
    if (!end || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

// The constructor is private, so shared() is the only place that creates an instance; it is never
// deleted, and the `this` captured by fetch's callbacks stays valid.
RemoteConfig::RemoteConfig() : url_(configuredURL()) {}

RemoteConfig& RemoteConfig::shared() {
    if (!sharedConfig()) sharedConfig() = new RemoteConfig;  // worker threads may still use it at exit
    return *sharedConfig();
}

// Clears state in place on the one shared instance instead of replacing it, so callbacks still
// pending keep a live object.
void RemoteConfig::resetShared() {
    RemoteConfig& config = shared();
    std::lock_guard lock(config.mutex_);
    config.defaults_.clear();
    config.active_.clear();
    config.fetched_.reset();
    config.lastSuccess_.reset();
    config.status_ = RemoteConfigFetchStatus::NoFetchYet;
    config.url_ = configuredURL();
    config.timeout_ = kURLTimeoutSeconds;
}

void RemoteConfig::setDefaults(const fnd::Dictionary& defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = defaults;
}

std::string RemoteConfig::localFilePath() { return fnd::Files::join(fnd::Files::dataDirectory(), "remote-config.json"); }

void RemoteConfig::setSourceURL(std::string url) {
    std::lock_guard lock(mutex_);
    url_ = std::move(url);
}

std::string RemoteConfig::sourceURL() const {
    std::lock_guard lock(mutex_);
    return url_;
}

void RemoteConfig::setURLTimeout(double seconds) {
    std::lock_guard lock(mutex_);
    timeout_ = seconds;
}

RemoteConfigFetchStatus RemoteConfig::lastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::optional<fnd::Dictionary> RemoteConfig::parse(const std::string& text, std::string& error) {
    std::string parseError;
    auto value = fnd::Json::parse(text, &parseError);
    if (!value) {
        error = "The remote configuration is not JSON: " + parseError;
        return std::nullopt;
    }
    auto object = value->asDictionary();
    if (!object) {
        error = "The remote configuration is not a JSON object.";
        return std::nullopt;
    }
    return *object;
}

void RemoteConfig::fetch(double expirationSeconds, Completion completion) {
    std::string url;
    double timeout = 0;
    {
        std::lock_guard lock(mutex_);
        const double now = fnd::Clock::secondsSince1970();
        // Throttling needs a positive expiration and an earlier success. With an expiration of
        // 3600 and a success 100 s ago, the fetch is throttled; an expiration of 0 always fetches.
        // Failures never set lastSuccess_, so they never throttle.
        if (expirationSeconds > 0 && lastSuccess_ && now - *lastSuccess_ < expirationSeconds) {
            status_ = RemoteConfigFetchStatus::Throttled;
            // The completion is still called asynchronously on a worker, never on the caller's
            // stack, so every path reports the same way.
            fnd::DispatchQueue::global().async([completion] {
                if (completion) completion(RemoteConfigFetchStatus::Throttled, std::nullopt);
            });
            return;
        }
        // A snapshot taken under the lock: a setSourceURL or setURLTimeout made after this point
        // affects only the next fetch.
        url = url_;
        timeout = timeout_;
    }
    // A non-empty URL selects the network; an empty one falls through to the local file below.
    if (!url.empty()) {
        if (!isWebURL(url)) {
            fnd::DispatchQueue::global().async([this, url, completion] {
                finishFetch(std::nullopt, "The remote configuration URL is neither http nor https: " + url, completion);
            });
            return;
        }
        svc::HTTPRequest request;
        request.url = url;
        request.timeoutSeconds = timeout;
        request.noCache = true;
        request.maxBodyBytes = kMaxBodyBytes;
        // On the transport's thread: a slow server holds no worker.
        svc::HTTPClient::getInBackground(request, [this, completion](svc::HTTPResult result) {
            if (!result.ok()) {
                finishFetch(std::nullopt,
                            result.error ? result.error->description : "The remote configuration could not be fetched.",
                            completion);
                return;
            }
            // Any status other than 200 fails the fetch, 204 and 304 included; a result with no
            // response object goes straight to parsing.
            if (result.response && result.response->statusCode != 200) {
                finishFetch(std::nullopt,
                            "The remote configuration server answered " + std::to_string(result.response->statusCode) + ".",
                            completion);
                return;
            }
            std::string error;
            auto values = parse(result.text(), error);
            finishFetch(std::move(values), error, completion);
        });
        return;
    }
    fnd::DispatchQueue::global().async([this, completion = std::move(completion)] {
        const std::string path = localFilePath();
        // Checked before reading so that a missing file gets the "neither a URL nor the file"
        // message rather than a read error.
        if (!fnd::Files::nameTaken(path)) {
            finishFetch(std::nullopt, "No remote configuration: neither a URL nor " + path + ".", completion);
            return;
        }
        std::string why;
        // The same byte limit as the HTTP body applies to the file.
        auto text = fnd::Files::readText(path, &why, kMaxBodyBytes);
        if (!text) {
            finishFetch(std::nullopt, "The remote configuration file " + path + " cannot be read: " + why + ".", completion);
            return;
        }
        std::string error;
        auto values = parse(*text, error);
        finishFetch(std::move(values), error, completion);
    });
}

void RemoteConfig::finishFetch(std::optional<fnd::Dictionary> values, const std::string& error, const Completion& completion) {
    // The status is decided before values is moved from; a moved-from std::optional stays engaged,
    // so the test in the completion call still sees success.
    RemoteConfigFetchStatus status = values ? RemoteConfigFetchStatus::Success : RemoteConfigFetchStatus::Failure;
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        if (values) {
            // Replaces any earlier fetch that was never activated; only a success changes fetched_
            // and the throttle time, so a failure leaves both as they were.
            fetched_ = std::move(values);
            lastSuccess_ = fnd::Clock::secondsSince1970();
        }
    }
    // The completion runs outside the lock, so it may call lookups or activate without
    // deadlocking.
    if (completion) completion(status, values ? std::nullopt : std::optional<std::string>(error));
}

bool RemoteConfig::activate() {
    std::lock_guard lock(mutex_);
    if (!fetched_) return false;
    // The active dictionary is replaced whole, not merged: a key missing from the fetch falls back
    // to its default. Clearing fetched_ makes a second activate return false.
    active_ = std::move(*fetched_);
    fetched_.reset();
    return true;
}

void RemoteConfig::setFetchedValueAndActivate(const std::string& key, const fnd::Value& value) {
    std::lock_guard lock(mutex_);
    // Only the active values change. A later activate replaces active_ entirely and drops this key
    // unless the fetch also had it.
    active_[key] = value;
}

fnd::Value RemoteConfig::valueForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // Each result is the deepCopy of the stored entry, made while the lock is held.
    if (auto it = active_.find(key); it != active_.end()) return it->second.deepCopy();
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second.deepCopy();
    return {};
}

std::optional<double> RemoteConfig::numberForKey(const std::string& key) const {
    fnd::Value v = valueForKey(key);
    if (v.isNumber()) return v.asDouble();
    if (const std::string* s = v.asString()) return numberInText(*s);
    return std::nullopt;
}

std::optional<std::string> RemoteConfig::stringForKey(const std::string& key) const {
    fnd::Value v = valueForKey(key);
    if (const std::string* s = v.asString()) return *s;
    // Bool is tested before integer, so a Bool gives "true" or "false", and an integer 42 gives
    // "42".
    if (v.isBool()) return std::string(v.boolOr(false) ? "true" : "false");
    if (v.isInteger()) return std::to_string(v.intOr(0));
    if (v.isDouble()) {
        std::string text = fnd::Json::write(v, false);
        // Other doubles are written by the JSON writer; when it yields "null" there is no text to
        // give, so nullopt.
        return text == "null" ? std::nullopt : std::optional<std::string>(text);
    }
    return std::nullopt;
}

} // namespace svc
