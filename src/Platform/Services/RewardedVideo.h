#pragma once
#include <string>

namespace svc {

// The rewarded-video network.
class RewardedVideo {
public:
    // Starts the network with the application's identifier (once, at launch).
    static void start(const std::string& applicationId);
    static const std::string& applicationId();
};

} // namespace svc
