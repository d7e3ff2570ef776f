#include "Platform/Services/RewardedVideo.h"

#include "Platform/Foundation/EventLog.h"

namespace svc {

namespace {
std::string& startedApplicationId() {
    static std::string id;
    return id;
}
} // namespace

void RewardedVideo::start(const std::string& id) {
    startedApplicationId() = id;
    fnd::EventLog::emit("rewardVideo", {{"action", "start"}, {"applicationId", id}});
}

const std::string& RewardedVideo::applicationId() { return startedApplicationId(); }

} // namespace svc
