/*
 * Decides whether the network can be reached, from a test override or else from the system's
 * interface list. flagsForZeroAddress first checks the shared override state under its mutex, then
 * asks getifaddrs outside the lock. flagsForInterfaces reduces the interfaces to a reachable flag,
 * and isConnectedToNetwork turns the flags into a yes or no. Overrides stay until reset.
 */
#include "Platform/Services/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>

namespace svc {

namespace {

// overridden is kept apart from flags, so an override can hold nullopt and stand for flags that
// cannot be read.
struct ReachabilityState {
    std::mutex mutex;
    bool overridden = false;
    std::optional<uint32_t> flags;
};

ReachabilityState& reachabilityState() {
    static ReachabilityState s;
    return s;
}

} // namespace

// One interface that is up, running, not loopback and has an IPv4 or IPv6 address is enough; an
// empty list gives 0.
uint32_t Reachability::flagsForInterfaces(const std::vector<Interface>& interfaces) {
    for (const Interface& i : interfaces)
        if (i.up && i.running && !i.loopback && i.hasAddress) return kReachabilityReachable;
    return 0;
}

std::optional<std::vector<Reachability::Interface>> Reachability::systemInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::vector<Interface> interfaces;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        Interface i;
        i.name = a->ifa_name ? a->ifa_name : "";
        i.up = (a->ifa_flags & IFF_UP) != 0;
        i.running = (a->ifa_flags & IFF_RUNNING) != 0;
        i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // getifaddrs lists an interface once per address, so a link-layer or empty entry does not
        // count, but another entry of the same interface may.
        i.hasAddress = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        interfaces.push_back(std::move(i));
    }
    freeifaddrs(list);
    return interfaces;
}

std::optional<uint32_t> Reachability::flagsForZeroAddress() {
    {
        // The lock covers only the override check; the system query runs without it.
        std::lock_guard lock(reachabilityState().mutex);
        if (reachabilityState().overridden) return reachabilityState().flags;
    }
    auto interfaces = systemInterfaces();
    if (!interfaces) return std::nullopt;
    return flagsForInterfaces(*interfaces);
}

bool Reachability::isConnectedToNetwork() {
    auto flags = flagsForZeroAddress();
    // The reachable bit must be set and the connection-required bit clear; unknown flags answer
    // false.
    return flags && (*flags & (kReachabilityReachable | kReachabilityConnectionRequired)) == kReachabilityReachable;
}

void Reachability::setFlagsOverride(std::optional<uint32_t> flags) {
    std::lock_guard lock(reachabilityState().mutex);
    // An override of nullopt makes the flags unknown, so isConnectedToNetwork answers false.
    reachabilityState().overridden = true;
    reachabilityState().flags = flags;
}

void Reachability::setReachableOverride(bool reachable) { setFlagsOverride(reachable ? kReachabilityReachable : 0u); }

// After reset the system's interfaces are read again.
void Reachability::reset() {
    std::lock_guard lock(reachabilityState().mutex);
    reachabilityState().overridden = false;
    reachabilityState().flags.reset();
}

bool Reachability::hasOverride() {
    std::lock_guard lock(reachabilityState().mutex);
    return reachabilityState().overridden;
}

} // namespace svc
