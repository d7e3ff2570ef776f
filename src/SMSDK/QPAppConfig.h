#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Value.h"
#include "Platform/Services/RemoteConfig.h"

// The SDK's remote-configuration values. Keys are the application's prefix followed by a fixed
// suffix ("ZM" + "_MinRateStar"); setupKeys builds them once at launch. Getters read the remote
// configuration at each call (the activated value, else the registered default).
class QPAppConfig {
public:
    static constexpr const char* kForceRatePercentSuffix = "_ForceRatePercent";
    static constexpr const char* kMinRateStarSuffix = "_MinRateStar";
    static constexpr const char* kNewGameSuffix = "_NewGame";
    static constexpr const char* kMoreGamesSuffix = "_MoreGames";
    static constexpr const char* kNativeRatePopupEnableSuffix = "_NativeRatePopupEnable";

    // The promoted games when remote configuration names none of its own (bundle identifiers).
    static constexpr const char* kDefaultNewGame = "com.zealmark.zmarrow";
    static constexpr const char* kDefaultMoreGames = "com.zealmark.zmball,com.zealmark.zmjump,com.zealmark.zmstack,com.zealmark.zmdash";

    static void setupKeys(const std::string& prefix);
    // Registers the SDK's defaults merged with the game's (an override wins over an SDK default).
    static void registerDefaults(const fnd::Dictionary& overrides);

    static const std::string& prefix();
    static const std::string& forceRatePercentKey();
    static const std::string& minRateStarKey();
    static const std::string& newGameKey();
    static const std::string& moreGamesKey();

    // The value as a number, truncated; nullopt when it has none.
    static std::optional<int> forceRatePercent();
    // The lowest star rating sent to the store review, a whole number (truncated); nullopt
    // when the value has no number.
    static std::optional<int> minRateStar();
    // Non-zero is true; nullopt when the key has no number (no default is registered).
    static std::optional<bool> nativeRatePopupEnable();
    // The first ","-separated piece (untrimmed); nullopt when the value has no text.
    static std::optional<std::string> newGame();
    // Every ","-separated piece, untrimmed, empty ones kept; nullopt when the value has no text.
    static std::optional<std::vector<std::string>> moreGames();

    // Every ","-separated piece, untrimmed, empty ones kept.
    static std::vector<std::string> splitAtCommas(const std::string& text);

    // The completion of every fetch: prints and activates on success, prints the error otherwise.
    static void handleRemoteConfigFetch(svc::RemoteConfigFetchStatus status, const std::optional<std::string>& error);
};
