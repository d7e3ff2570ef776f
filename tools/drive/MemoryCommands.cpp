// Commands that report the driver's own memory, for soaks:
//   memory [trim]   one "memory" event: resident set and its peak (bytes, /proc/self/status), the
//                   allocator's bytes in use and held free (mallinfo2), the nodes of the shown
//                   scene's tree and all nodes alive, the text layouts cached and their pixels'
//                   bytes; with "trim", free heap is first handed back to the system
//   events off|on   stops and resumes printing what the game reports (sounds, analytics, console
//                   lines), so that a long soak's output stays small; command results still print
#include <malloc.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "CommandTable.h"
#include "Host.h"
#include "Output.h"
#include "Platform/Backend/Software/SdlTextLayout.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/Texture.h"
#include "Platform/SpriteKit/View.h"

namespace drive {
namespace {

// A "Name:   N kB" line of /proc/self/status, in bytes; -1 when absent.
int64_t statusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) != 0) continue;
        std::istringstream fields(line.substr(name.size() + 1));
        int64_t kilobytes = -1;
        fields >> kilobytes;
        return kilobytes < 0 ? -1 : kilobytes * 1024;
    }
    return -1;
}

int64_t countNodes(const sk::Node& node) {
    int64_t count = 1;
    for (const auto& child : node.children()) count += countNodes(*child);
    return count;
}

Registration memory("memory", "[trim]", [](Host& host, const Command& c) {
    if (c.args.size() > 1 || (c.args.size() == 1 && c.text(0) != "trim"))
        throw CommandError("'memory' takes nothing or 'trim'");
    if (!c.args.empty()) malloc_trim(0);
    const struct mallinfo2 heap = mallinfo2();
    fnd::Dictionary fields;
    fields["rss"] = statusBytes("VmRSS");
    fields["peakRss"] = statusBytes("VmHWM");
    fields["heapInUse"] = int64_t(heap.uordblks + heap.hblkhd);  // arena chunks plus mapped blocks
    fields["heapFree"] = int64_t(heap.fordblks);
    fields["heapArena"] = int64_t(heap.arena);
    if (auto scene = host.view().scene()) fields["nodes"] = countNodes(*scene);
    fields["liveNodes"] = sk::Node::liveCount();
    const auto texts = backend::software::textLayoutCacheStats();
    fields["textLayouts"] = int64_t(texts.entries);
    fields["textLayoutBytes"] = int64_t(texts.bytes);
    fields["imageBytes"] = int64_t(sk::TextureSource::residentBytes());  // decoded images held
    printEvent("memory", std::move(fields));
});

// The sink set aside by "events off".
std::optional<fnd::EventLog::Sink> mutedSink;

Registration events("events", "off|on", [](Host&, const Command& c) {
    c.expectCount(1);
    const std::string& state = c.text(0);
    if (state != "off" && state != "on") throw CommandError("'events' takes 'off' or 'on'");
    if (state == "off" && !mutedSink) {
        mutedSink = fnd::EventLog::setSink([](const std::string&, const fnd::Dictionary&) {});
    } else if (state == "on" && mutedSink) {
        fnd::EventLog::setSink(std::move(*mutedSink));
        mutedSink.reset();
    }
});

} // namespace
} // namespace drive
