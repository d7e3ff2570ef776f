#pragma once
#include <string>

namespace svc {

// A path in `directory` for a new file named after the clock's time (UTC):
// <prefix>YYYYMMDD-HHMMSS<extension>, with "-2", "-3"... before the extension when that name
// is taken. Nothing is created.
std::string newTimestampedPath(const std::string& directory, const std::string& prefix, const std::string& extension);

} // namespace svc
