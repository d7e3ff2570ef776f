#pragma once
#include <string>

#include "Platform/Foundation/Value.h"

namespace svc {

// Analytics: fire-and-forget events. Each event goes to fnd::EventLog as kind "analytics" with
// the fields "name" and "params", and, once the program has turned the file on, is appended as
// one JSON line {"name", "params", "time"} to analytics.jsonl in the data folder. A line is
// written whole or not at all. Only a regular file is written: a FIFO, a device or a folder at
// the name is refused and never waited on, and a file reached through a link (or with other
// names) is appended to only when it is an analytics log. A write failure never reaches the
// caller and is reported once on the console (again only after a later write has worked).
class Analytics {
public:
    static void logEvent(const std::string& name, const fnd::Dictionary& params = {});

    // The game and the driver turn the file on; tests that look at it do too.
    static void setWritesFile(bool on);
    static bool writesFile();
    // <data folder>/analytics.jsonl
    static std::string filePath();
};

} // namespace svc
