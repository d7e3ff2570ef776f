/*
 * Writes each event as one compact JSON line with its kind added under "event". It builds the line
 * outside the lock, then writes and flushes it under a mutex so that concurrent calls do not
 * interleave.
 */
#include "Output.h"

#include <cstdio>
#include <mutex>

#include "Platform/Foundation/Json.h"

namespace drive {

void printEvent(const std::string& kind, fnd::Dictionary fields) {
    static std::mutex mutex;
    fields["event"] = kind;
    std::string line = fnd::Json::write(fnd::Value(std::move(fields)), false);
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace drive
