/*
 * Checks that the clock's source can be swapped for a fake and put back.
 */
#include "engine/base/WallClock.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

using engine::WallClock;

TEST(WallClock, ATestSourceReplacesTheSystemClockUntilRestored) {
    std::int64_t fake = 1000;
    WallClock::setSource([&] { return fake; });
    EXPECT_EQ(WallClock::now(), 1000);
    fake = 4600;
    EXPECT_EQ(WallClock::now(), 4600);

    WallClock::setSource({});
    const auto system = static_cast<std::int64_t>(std::time(nullptr));
    // The two reads may fall on either side of a second's change.
    EXPECT_LE(std::abs(WallClock::now() - system), 1);
}
