#include "Platform/Services/TimestampedFile.h"

#include <ctime>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Files.h"

namespace svc {

std::string newTimestampedPath(const std::string& directory, const std::string& prefix, const std::string& extension) {
    std::time_t t = std::time_t(fnd::Clock::secondsSince1970());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    for (int n = 1;; ++n) {
        std::string path =
            fnd::Files::join(directory, prefix + stamp + (n > 1 ? std::string("-") + std::to_string(n) : "") + extension);
        if (!fnd::Files::exists(path)) return path;
    }
}

} // namespace svc
