/*
 * Checks that warn-once messages are filtered by key and that plain messages pass through, using a
 * sink that collects the text in a vector.
 */
#include "engine/base/Log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::Log;

TEST(Log, WarnOnceReportsEachKeyOnceUntilReset) {
    std::vector<std::string> messages;
    Log::setSink([&](const std::string& text) { messages.push_back(text); });
    Log::resetOnce();

    Log::warnOnce("a.png", "a.png is broken");
    Log::warnOnce("a.png", "a.png is broken");
    Log::warnOnce("b.png", "b.png is broken");
    Log::message("plain");
    EXPECT_EQ(messages, (std::vector<std::string>{"a.png is broken", "b.png is broken", "plain"}));
    Log::resetOnce();
    Log::warnOnce("a.png", "again");
    EXPECT_EQ(messages.back(), "again");

    // The sink captures a local vector by reference, so it must go before the test returns.
    Log::setSink({});
    Log::resetOnce();
}
