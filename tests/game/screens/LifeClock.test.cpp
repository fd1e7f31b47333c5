/*
 * Checks how lives come back with time, one for every 600 seconds since an anchor kept in the save
 * data. A clock first works out what is due with initGetLifeTime, then RefreshLifeData brings
 * anchor and bar up to date, and updateTime runs the countdown frame by frame. The tests move the
 * fixture's `now` instead of waiting, so lives, anchor and labels can be compared exactly.
 */
#include "tests/game/screens/ScreensFixture.h"

#include "engine/ui/LayoutReader.h"
#include "game/screens/LifeClock.h"

class LifeClockTest : public ScreensFixture {};

TEST_F(LifeClockTest, LivesDueSinceTheAnchorAreCreditedUpToTheCap) {
    struct Case {
        const char* name;
        int lives;
        int cap;
        long anchorAgo; // seconds before now; negative: in the future
        int livesAfter;
        float countdown;
        // Whole periods only, and they are used up even when the cap leaves no room for their
        // lives: 5000 s above the cap still moves the anchor by 8 * 600 = 4800.
        long anchorMovedBy;
        const char* label; // after one frame of 1/60 s
    };
    // With 1250 s gone, two periods fit: 1 + 2 = 3 lives, the anchor moves by 1200, and the other
    // 50 s leave 600 - 50 = 550. One frame later 549.98 is cut to 549 s, "9:09". An anchor 100 s
    // ahead lengthens the wait to 700 instead.
    const Case cases[] = {
        {"first start", 5, 5, 0, 5, 600, 0, "Full"},
        {"two of five, 1800 s ago", 2, 5, 1800, 5, 600, 1800, "Full"},
        {"four of five, 650 s ago", 4, 5, 650, 5, 600, 600, "Full"},
        {"one of five, 1250 s ago", 1, 5, 1250, 3, 550, 1200, "9:09"},
        {"anchor 100 s ahead", 3, 5, -100, 3, 700, 0, "11:39"},
        {"above the cap", 7, 5, 5000, 7, 600, 4800, "Full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->setLifeNum(c.lives);
        // saveMaxLife takes a change, not a total, hence the difference; setLifeNum takes the
        // count itself.
        data->saveMaxLife(c.cap - data->getMaxLife());
        data->saveLifeTime(now - c.anchorAgo);
        engine::Widget* bar = engine::LayoutReader::load(LayoutTags::MapBar::FILE);
        LifeClock clock(LayoutTags::MapBar::LIVES, LayoutTags::MapBar::COUNTDOWN);
        clock.initGetLifeTime();
        EXPECT_EQ(data->getLifeNum(), c.livesAfter);
        EXPECT_FLOAT_EQ(clock.getCountdown(), c.countdown);
        clock.RefreshLifeData(bar);
        EXPECT_EQ(data->getLifeTime(), now - c.anchorAgo + c.anchorMovedBy);
        EXPECT_EQ(text(bar, LayoutTags::MapBar::LIVES), std::to_string(c.livesAfter));
        clock.updateTime(bar, 1.0f / 60.0f);
        EXPECT_EQ(text(bar, LayoutTags::MapBar::COUNTDOWN), c.label);
        EXPECT_EQ(data->getLifeNum(), c.livesAfter) << "the frame took or gave a life";
    }
}

TEST_F(LifeClockTest, ACountdownThatRunsOutGivesOneLifeAndStartsAgain) {
    data->setLifeNum(2);
    data->saveLifeTime(now);
    engine::Widget* bar = engine::LayoutReader::load(LayoutTags::MapBar::FILE);
    LifeClock clock(LayoutTags::MapBar::LIVES, LayoutTags::MapBar::COUNTDOWN);
    clock.setCountdown(0.4f);
    // The frame overshoots the countdown by 0.1 s. That rest is dropped: the next period starts at
    // a full 600, not 599.9.
    clock.updateTime(bar, 0.5f);
    EXPECT_EQ(data->getLifeNum(), 3);
    EXPECT_FLOAT_EQ(clock.getCountdown(), 600);
    EXPECT_EQ(text(bar, LayoutTags::MapBar::COUNTDOWN), "10:00");
    // Leaves 65.9 s after the frame, which shows that fractions are cut, not rounded, and that
    // seconds are padded to two digits.
    clock.setCountdown(65.9f + 0.5f);
    clock.updateTime(bar, 0.5f);
    EXPECT_EQ(text(bar, LayoutTags::MapBar::COUNTDOWN), "1:05");
}

TEST_F(LifeClockTest, TimeThatPassesWhileTheScreenStandsStillIsCountedOnceWhenTheAnchorMoves) {
    data->setLifeNum(1);
    data->saveLifeTime(now);
    engine::Widget* bar = engine::LayoutReader::load(LayoutTags::MapBar::FILE);
    LifeClock clock(LayoutTags::MapBar::LIVES, LayoutTags::MapBar::COUNTDOWN);
    clock.initGetLifeTime();
    clock.RefreshLifeData(bar);
    now += 1250; // away for a while, the screen still up (the game in the background)
    // 1250 s hold two periods, so 1 + 2 = 3 lives, and the anchor stops 50 s short of now to keep
    // the started period.
    clock.RefreshLifeData(bar);
    EXPECT_EQ(data->getLifeNum(), 3);
    EXPECT_EQ(data->getLifeTime(), now - 50);
    clock.RefreshLifeData(bar);
    EXPECT_EQ(data->getLifeNum(), 3) << "the same periods were counted twice";
    // With the 50 s kept from before, 6050 s make ten periods, far more than the two lives still
    // missing.
    now += 10 * 600;
    clock.RefreshLifeData(bar);
    EXPECT_EQ(data->getLifeNum(), 5) << "credited past the cap";
}

TEST_F(LifeClockTest, LivesSpentInAShortFirstSessionComeBackWhileTheGameIsClosed) {
    engine::Widget* bar = engine::LayoutReader::load(LayoutTags::MapBar::FILE);
    {
        LifeClock clock(LayoutTags::MapBar::LIVES, LayoutTags::MapBar::COUNTDOWN);
        clock.initGetLifeTime();
        clock.RefreshLifeData(bar); // the map of a new save shows its lives
    }
    // The default of -1 stands for a missing key, so this fails if the anchor was held in memory
    // only.
    EXPECT_EQ(engine::KeyValueStore::getInstance().getDoubleForKey("z_lifentime", -1), now)
        << "the first screen that shows lives left the anchor out of the store";
    // The argument is a change: one life less.
    data->saveLifeNum(-1); // a level started, then the game closed within ten minutes
    engine::KeyValueStore::getInstance().close();

    now += 3600; // started again an hour later
    // Reads the progress back from the store, as a new start does. The 3600 s are exactly six
    // periods, so the anchor ends at now with no remainder.
    data->readAll();
    LifeClock clock(LayoutTags::MapBar::LIVES, LayoutTags::MapBar::COUNTDOWN);
    clock.initGetLifeTime();
    clock.RefreshLifeData(bar);
    EXPECT_EQ(data->getLifeNum(), 5);
    EXPECT_EQ(text(bar, LayoutTags::MapBar::LIVES), "5");
    EXPECT_EQ(data->getLifeTime(), now);
}

// A clock far off: an anchor more than one period ahead (a clock that stood at the year 9999) is a
// clock set back, and the lives count from now; a count far below the cap is credited without
// overflowing. Every count and countdown stays in range.
TEST_F(LifeClockTest, AClockFarOffKeepsEveryCountAndCountdownInRange) {
    struct Case {
        const char* name;
        int lives;
        std::int64_t anchor;
        int livesAfter;
        float countdown;
        std::int64_t anchorAfter;
        const char* label;
        bool told;
    };
    // Exactly 600 s ahead is still accepted: the anchor stays and the countdown is 600 + 600 =
    // 1200. Farther ahead, the anchor becomes now and a message is given. In the last case 600000
    // / 600 = 1000 lives are due, while the distance from the lowest int up to the cap would not
    // fit in an int.
    const Case cases[] = {
        {"anchor at the year 9999", 3, 253402300799, 3, 600, now, "9:59", true},
        {"anchor one period ahead", 3, now + 600, 3, 1200, now + 600, "19:59", false},
        {"lowest count, old anchor", -2147483647 - 1, now - 600000, -2147483647 - 1 + 1000, 600, now, "9:59",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the case before would otherwise count as this one's.
        messages.clear();
        data->setLifeNum(c.lives);
        data->saveLifeTime(static_cast<long>(c.anchor));
        engine::Widget* bar = engine::LayoutReader::load(LayoutTags::MapBar::FILE);
        LifeClock clock(LayoutTags::MapBar::LIVES, LayoutTags::MapBar::COUNTDOWN);
        clock.initGetLifeTime();
        clock.RefreshLifeData(bar);
        EXPECT_EQ(data->getLifeNum(), c.livesAfter);
        EXPECT_FLOAT_EQ(clock.getCountdown(), c.countdown);
        EXPECT_EQ(data->getLifeTime(), c.anchorAfter);
        clock.updateTime(bar, 1.0f / 60.0f);
        EXPECT_EQ(text(bar, LayoutTags::MapBar::COUNTDOWN), c.label);
        EXPECT_EQ(!messages.empty(), c.told);
    }
    // After the far anchor was put right, the lives come back as the clock runs on.
    data->setLifeNum(3);
    data->saveLifeTime(253402300799);
    // No RefreshLifeData here, so initGetLifeTime has to store the corrected anchor itself. The
    // next clock then finds 1250 s, two periods, and 3 + 2 = 5 lives; with the far anchor still
    // stored it would find none.
    LifeClock(LayoutTags::MapBar::LIVES, LayoutTags::MapBar::COUNTDOWN).initGetLifeTime();
    now += 1250;
    LifeClock later(LayoutTags::MapBar::LIVES, LayoutTags::MapBar::COUNTDOWN);
    later.initGetLifeTime();
    EXPECT_EQ(data->getLifeNum(), 5);
}
