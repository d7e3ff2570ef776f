/*
 * Checks how svc::Reachability turns network interfaces into flags, that the system's answer
 * matches its own getifaddrs list, and how overrides decide isConnectedToNetwork. TearDown resets
 * the overrides so none outlives its test.
 */
#include <gtest/gtest.h>

#include "Platform/Services/Reachability.h"

using svc::Reachability;

namespace {

struct ReachabilityTest : ::testing::Test {
    void TearDown() override { Reachability::reset(); }
};

// The arguments are in order name, up, running, loopback and has-address; address defaults to
// true.
Reachability::Interface interfaceNamed(const char* name, bool up, bool running, bool loopback, bool address = true) {
    return {name, up, running, loopback, address};
}

} // namespace

TEST_F(ReachabilityTest, OnlyAnInterfaceOtherThanLoopbackThatIsUpCounts) {
    using L = std::vector<Reachability::Interface>;
    EXPECT_EQ(Reachability::flagsForInterfaces({}), 0u);
    EXPECT_EQ(Reachability::flagsForInterfaces(L{interfaceNamed("lo", true, true, true)}), 0u);
    EXPECT_EQ(Reachability::flagsForInterfaces(L{interfaceNamed("eth0", false, false, false)}), 0u);
    EXPECT_EQ(Reachability::flagsForInterfaces(L{interfaceNamed("eth0", true, false, false)}), 0u) << "up, no carrier";
    EXPECT_EQ(Reachability::flagsForInterfaces(L{interfaceNamed("eth0", true, true, false, false)}), 0u) << "no address";
    // One qualifying interface beside loopback is enough for the reachable flag.
    EXPECT_EQ(Reachability::flagsForInterfaces(L{interfaceNamed("lo", true, true, true), interfaceNamed("wlan0", true, true, false)}),
              uint32_t(svc::kReachabilityReachable));
}

TEST_F(ReachabilityTest, SystemAnswerAgreesWithItsInterfaces) {
    auto interfaces = Reachability::systemInterfaces();
    ASSERT_TRUE(interfaces) << "getifaddrs works on this machine";
    EXPECT_EQ(Reachability::flagsForZeroAddress(), Reachability::flagsForInterfaces(*interfaces));
    EXPECT_FALSE(Reachability::hasOverride());
}

TEST_F(ReachabilityTest, SwitchDecidesAndConnectionRequiredIsNotConnected) {
    Reachability::setReachableOverride(false);
    EXPECT_FALSE(Reachability::isConnectedToNetwork());
    Reachability::setReachableOverride(true);
    EXPECT_TRUE(Reachability::isConnectedToNetwork());
    // Reachable is not enough once connection-required is set; adding is-direct instead keeps the
    // connection.
    Reachability::setFlagsOverride(svc::kReachabilityReachable | svc::kReachabilityConnectionRequired);
    EXPECT_FALSE(Reachability::isConnectedToNetwork());
    Reachability::setFlagsOverride(svc::kReachabilityReachable | svc::kReachabilityIsDirect);
    EXPECT_TRUE(Reachability::isConnectedToNetwork());
    // A nullopt flags override still counts as an override: it makes the flags read as zero until
    // reset clears it.
    Reachability::setFlagsOverride(std::nullopt);
    EXPECT_FALSE(Reachability::flagsForZeroAddress());
    EXPECT_FALSE(Reachability::isConnectedToNetwork()) << "unreadable flags";
    Reachability::reset();
    EXPECT_FALSE(Reachability::hasOverride());
}
