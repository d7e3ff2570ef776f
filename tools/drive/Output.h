#pragma once
#include <string>

#include "Platform/Foundation/Value.h"

namespace drive {

// Prints one compact JSON line {"event": kind, ...fields} on standard output and flushes it.
void printEvent(const std::string& kind, fnd::Dictionary fields = {});

} // namespace drive
