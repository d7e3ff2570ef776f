/*
 * Builds UTC-stamped names in directory and creates the first one that is not taken, adding a
 * numeric suffix from 2 up to kMaxSuffix. It returns the created path, or nothing with a reason in
 * error.
 */
#include "Platform/Services/TimestampedFile.h"

#include <ctime>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Files.h"

namespace svc {

namespace {
constexpr int kMaxSuffix = 100000;  // names tried in one second before giving up
}

std::optional<std::string> createTimestampedFile(const std::string& directory, const std::string& prefix,
                                                 const std::string& extension, const void* data, size_t size,
                                                 std::string* error) {
    std::time_t t = std::time_t(fnd::Clock::secondsSince1970());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string why = "every name of this second is taken";
    // With n = 1 the name is prefix+stamp+extension, and with n = 3 it is
    // prefix+stamp+"-3"+extension. A result that is neither Created nor Failed, such as a name
    // taken between the check and the create, moves on to the next n.
    for (int n = 1; n <= kMaxSuffix; ++n) {
        std::string path =
            fnd::Files::join(directory, prefix + stamp + (n > 1 ? std::string("-") + std::to_string(n) : "") + extension);
        if (fnd::Files::exists(path)) continue;  // saves writing the bytes for a name known to be taken
        const auto made = fnd::Files::createBytesExclusively(path, data, size, &why);
        if (made == fnd::Files::Creation::Created) return path;
        if (made == fnd::Files::Creation::Failed) break;
    }
    // The starting text of why stands when no create reported another reason.
    if (error) *error = why;
    return std::nullopt;
}

} // namespace svc
