#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace svc {

// Makes a new file in `directory` (made when missing) named after the clock's time (UTC):
// <prefix>YYYYMMDD-HHMMSS<extension>, with "-2", "-3"... before the extension while that name
// is taken. Each name is created exclusively and whole (fnd::Files::createBytesExclusively), so
// a file of another writer, another process included, is never replaced. The file's path, or
// nothing when it cannot be made (`error` tells why).
std::optional<std::string> createTimestampedFile(const std::string& directory, const std::string& prefix,
                                                 const std::string& extension, const void* data, size_t size,
                                                 std::string* error = nullptr);

} // namespace svc
