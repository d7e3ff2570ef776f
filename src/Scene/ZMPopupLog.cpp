/*
 * Keeps the latest popup request in a function-local static created on first use, and reports each
 * request as a "popup" event, adding "kind" only when it is not empty.
 */
#include "Scene/ZMPopupLog.h"

#include "Platform/Foundation/EventLog.h"

namespace {
ZMPopupLog::Request& lastRequest() {
    static ZMPopupLog::Request request;
    return request;
}
} // namespace

void ZMPopupLog::record(const std::string& name, const std::string& kind) {
    lastRequest() = {name, kind};
    fnd::Dictionary fields{{"name", name}};
    if (!kind.empty()) fields["kind"] = kind;
    fnd::EventLog::emit("popup", std::move(fields));
}

const ZMPopupLog::Request& ZMPopupLog::last() { return lastRequest(); }

void ZMPopupLog::clear() { lastRequest() = {}; }
