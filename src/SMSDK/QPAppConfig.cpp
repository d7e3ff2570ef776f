/*
 * Builds the remote-configuration keys from the application's prefix and reads typed values
 * through svc::RemoteConfig. One static Keys record holds the prefixed key strings. setupKeys
 * rewrites it, and the key accessors, registerDefaults and the getters read it. setupKeys must
 * therefore run before registerDefaults, or the defaults are registered under the bare suffixes.
 * Integer values are truncated and clamped to int, and list values are split at commas.
 */
#include "SMSDK/QPAppConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Foundation/EventLog.h"

namespace {

// Until setupKeys runs, the keys are the suffixes alone (an empty prefix).
struct Keys {
    std::string prefix;
    std::string forceRatePercent = QPAppConfig::kForceRatePercentSuffix;
    std::string minRateStar = QPAppConfig::kMinRateStarSuffix;
    std::string newGame = QPAppConfig::kNewGameSuffix;
    std::string moreGames = QPAppConfig::kMoreGamesSuffix;
};

Keys& keys() {
    // A function-local static, made on first call, so the keys exist even when read before
    // anything else in this file has run.
    static Keys k;
    return k;
}

// A remote value read as an integer: truncated and kept within int; nullopt without a number.
std::optional<int> integerForKey(const std::string& key) {
    auto number = svc::RemoteConfig::shared().numberForKey(key);
    if (!number) return std::nullopt;
    // Clamping before the cast keeps the double-to-int conversion in range: 7.9 gives 7, -2.5
    // gives -2, and 1e12 gives the largest int.
    const double clamped = std::clamp(std::trunc(*number), double(std::numeric_limits<int>::min()),
                                      double(std::numeric_limits<int>::max()));
    return int(clamped);
}

} // namespace

std::vector<std::string> QPAppConfig::splitAtCommas(const std::string& text) {
    std::vector<std::string> pieces;
    size_t from = 0;
    // Each comma ends a piece, and the text after the last comma is always pushed: "a,,b," gives
    // "a", "", "b", "". An empty text gives one empty piece, so the result is never empty.
    for (size_t at; (at = text.find(',', from)) != std::string::npos; from = at + 1) pieces.push_back(text.substr(from, at - from));
    pieces.push_back(text.substr(from));
    return pieces;
}

void QPAppConfig::setupKeys(const std::string& prefix) {
    Keys& k = keys();
    k.prefix = prefix;
    k.forceRatePercent = prefix + kForceRatePercentSuffix;
    k.minRateStar = prefix + kMinRateStarSuffix;
    k.newGame = prefix + kNewGameSuffix;
    k.moreGames = prefix + kMoreGamesSuffix;
}

const std::string& QPAppConfig::prefix() { return keys().prefix; }
const std::string& QPAppConfig::forceRatePercentKey() { return keys().forceRatePercent; }
const std::string& QPAppConfig::minRateStarKey() { return keys().minRateStar; }
const std::string& QPAppConfig::newGameKey() { return keys().newGame; }
const std::string& QPAppConfig::moreGamesKey() { return keys().moreGames; }

void QPAppConfig::registerDefaults(const fnd::Dictionary& overrides) {
    // A force-rate percent of 0 keeps the play-time rate prompt off until the remote value says
    // otherwise. nativeRatePopupEnable gets no default here.
    fnd::Dictionary defaults{{forceRatePercentKey(), 0},
                             {minRateStarKey(), 5},
                             {newGameKey(), kDefaultNewGame},
                             {moreGamesKey(), kDefaultMoreGames}};
    // The game's entries replace the SDK's entries under the same key and add any others.
    for (const auto& [key, value] : overrides) defaults[key] = value;
    svc::RemoteConfig::shared().setDefaults(defaults);
}

std::optional<int> QPAppConfig::forceRatePercent() { return integerForKey(forceRatePercentKey()); }

std::optional<int> QPAppConfig::minRateStar() { return integerForKey(minRateStarKey()); }

std::optional<bool> QPAppConfig::nativeRatePopupEnable() {
    // This key is built from the prefix at each call rather than kept in Keys.
    auto number = svc::RemoteConfig::shared().numberForKey(prefix() + kNativeRatePopupEnableSuffix);
    if (!number) return std::nullopt;
    return *number != 0;
}

std::optional<std::string> QPAppConfig::newGame() {
    auto text = svc::RemoteConfig::shared().stringForKey(newGameKey());
    if (!text) return std::nullopt;
    // splitAtCommas never returns an empty vector, so front() always has a piece: "a,b" gives "a",
    // and "" gives "".
    return splitAtCommas(*text).front();
}

std::optional<std::vector<std::string>> QPAppConfig::moreGames() {
    auto text = svc::RemoteConfig::shared().stringForKey(moreGamesKey());
    if (!text) return std::nullopt;
    return splitAtCommas(*text);
}

void QPAppConfig::handleRemoteConfigFetch(svc::RemoteConfigFetchStatus, const std::optional<std::string>& error) {
    if (!error) {
        fnd::consoleLog("Hooray. Retrieved values from the cloud!");
        // Fetched values take effect only once activated; a failed fetch leaves the previous or
        // default values in use.
        svc::RemoteConfig::shared().activate();
    } else {
        fnd::consoleLog("Uh-oh. Got an error fetching remote values: " + *error);
    }
}
