/*
 * Checks that host calls are looked up by name and that a call without a match returns false and
 * does nothing else. The registry is static, so the fixture resets it after each test; the
 * registered lambdas refer to locals of the test body and must not be called once it has ended.
 */
#include "engine/base/HostBridge.h"

#include <gtest/gtest.h>

using engine::HostBridge;

namespace {

class HostBridgeTest : public ::testing::Test {
protected:
    void TearDown() override { HostBridge::reset(); }
};

TEST_F(HostBridgeTest, AMissingMethodIsSkipped) {
    EXPECT_FALSE(HostBridge::callStaticMethod("HostActivity", "callGameExit"));
    EXPECT_FALSE(HostBridge::callExport("setSoundOn", 1));
}

TEST_F(HostBridgeTest, RegisteredMethodsAndExportsAreCalledByName) {
    int exits = 0;
    int sound = -1;
    HostBridge::registerStaticMethod("HostActivity", "callGameExit", [&] { ++exits; });
    HostBridge::registerExport("setSoundOn", [&](int flag) { sound = flag; });

    EXPECT_TRUE(HostBridge::callStaticMethod("HostActivity", "callGameExit"));
    // Class and method must both match in full; a name one letter short finds nothing.
    EXPECT_FALSE(HostBridge::callStaticMethod("OtherActivity", "callGameExit"));
    EXPECT_FALSE(HostBridge::callStaticMethod("HostActivity", "callGameExi"));
    EXPECT_TRUE(HostBridge::callExport("setSoundOn", 0));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(sound, 0);

    HostBridge::reset();
    EXPECT_FALSE(HostBridge::callStaticMethod("HostActivity", "callGameExit"));
    EXPECT_EQ(exits, 1);
}

TEST_F(HostBridgeTest, AMethodMayResetTheBridgeWhileItRuns) {
    int calls = 0;
    HostBridge::registerStaticMethod("HostActivity", "callGameExit", [&] {
        ++calls;
        // Drops the registration of the very lambda that is running, so the bridge must keep the
        // callable alive until it returns.
        HostBridge::reset();
    });
    EXPECT_TRUE(HostBridge::callStaticMethod("HostActivity", "callGameExit"));
    EXPECT_FALSE(HostBridge::callStaticMethod("HostActivity", "callGameExit"));
    EXPECT_EQ(calls, 1);
}

} // namespace
