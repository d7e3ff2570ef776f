#pragma once
#include <string>

// What the popups and banners around a run were last asked to show. Each request is reported
// as event "popup" with the popup's name and, where it has one, the kind or item shown.
class ZMPopupLog {
public:
    ZMPopupLog() = delete;

    struct Request {
        std::string name;  // "ZMContinueNode"
        std::string kind;  // "egg", "fight", ... or ""
    };

    static void record(const std::string& name, const std::string& kind = "");
    // The latest request of the process; empty names before the first.
    static const Request& last();
    static void clear();
};
