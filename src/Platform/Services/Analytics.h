#pragma once
#include <string>

#include "Platform/Foundation/Value.h"

namespace svc {

// Analytics: fire-and-forget events. Each event goes to fnd::EventLog as kind "analytics" with
// the fields "name" and "params".
class Analytics {
public:
    static void logEvent(const std::string& name, const fnd::Dictionary& params = {});
};

} // namespace svc
