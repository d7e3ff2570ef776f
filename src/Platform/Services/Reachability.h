#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace svc {

// Reachability flags, as the network check reads them: reachable is 2, connection-required 4.
enum ReachabilityFlag : uint32_t {
    kReachabilityTransientConnection = 1u << 0,
    kReachabilityReachable = 1u << 1,
    kReachabilityConnectionRequired = 1u << 2,
    kReachabilityIsLocalAddress = 1u << 16,
    kReachabilityIsDirect = 1u << 17,
};

// Whether the network can be reached, asked for the all-zero IPv4 address (any host). On this
// desktop the address is reachable when a network interface other than loopback is up and
// running with an address; no connection is ever required. A switch replaces the answer for
// tests and the driver.
class Reachability {
public:
    // The flags for the all-zero address; nullopt when they cannot be read (the interface list
    // is unavailable).
    static std::optional<uint32_t> flagsForZeroAddress();
    // flagsForZeroAddress has reachable set and connection-required clear.
    static bool isConnectedToNetwork();

    // Replaces the flags (nullopt flags: cannot be read); reset() reads the interfaces again.
    static void setFlagsOverride(std::optional<uint32_t> flags);
    // Reachable (flags 2) or not (flags 0).
    static void setReachableOverride(bool reachable);
    static void reset();
    static bool hasOverride();

    // One network interface as the system lists it.
    struct Interface {
        std::string name;
        bool up = false;
        bool running = false;
        bool loopback = false;
        bool hasAddress = false;  // an IPv4 or IPv6 address
    };
    // The flags the interfaces give.
    static uint32_t flagsForInterfaces(const std::vector<Interface>& interfaces);
    // The system's interfaces (one entry per address); nullopt when they cannot be listed.
    static std::optional<std::vector<Interface>> systemInterfaces();
};

} // namespace svc
