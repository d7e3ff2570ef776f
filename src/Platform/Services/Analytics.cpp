#include "Platform/Services/Analytics.h"

#include "Platform/Foundation/EventLog.h"

namespace svc {

void Analytics::logEvent(const std::string& name, const fnd::Dictionary& params) {
    fnd::EventLog::emit("analytics", {{"name", name}, {"params", params}});
}

} // namespace svc
