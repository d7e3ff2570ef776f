#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/Value.h"
#include "Platform/Services/RemoteConfig.h"

// The SDK's remote-configuration values. Keys are the application's prefix followed by a fixed
// suffix; setupKeys sets the prefix once at launch.
class QPAppConfig {
public:
    static void setupKeys(const std::string& prefix);
    // Registers the game's defaults (full key -> value) with the remote configuration.
    static void registerDefaults(const fnd::Dictionary& overrides);

    static const std::string& prefix();

    // The completion of every fetch: prints and activates on success, prints the error otherwise.
    static void handleRemoteConfigFetch(svc::RemoteConfigFetchStatus status, const std::optional<std::string>& error);
};
