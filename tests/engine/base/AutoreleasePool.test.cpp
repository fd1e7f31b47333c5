/*
 * Counts real destructions to check that the pool gives back one reference per queued object and
 * no more. Each Counted adds to a tally owned by the test as it dies, so what a drain did can be
 * read from that number. The pool is a single instance shared by the tests, so the fixture drains
 * it first; leftovers would upset the size checks.
 */
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include "engine/base/Ref.h"

using engine::AutoreleasePool;
using engine::Ref;

namespace {

struct Counted : Ref {
    explicit Counted(int& deaths, bool autoreleaseAnother = false)
        : _deaths(deaths), _autoreleaseAnother(autoreleaseAnother) {}
    ~Counted() override {
        ++_deaths;
        // Queues a new object from a destructor that runs in the middle of a drain. The new one
        // has the flag off, so the chain stops there.
        if (_autoreleaseAnother) {
            (new Counted(_deaths))->autorelease();
        }
    }
    int& _deaths;
    bool _autoreleaseAnother;
};

class AutoreleasePoolTest : public ::testing::Test {
protected:
    void SetUp() override { AutoreleasePool::getInstance().drain(); }
};

TEST_F(AutoreleasePoolTest, DrainReleasesEachQueuedReferenceOnce) {
    int deaths = 0;
    auto* loose = new Counted(deaths);
    auto* kept = new Counted(deaths);
    loose->autorelease();
    kept->autorelease();
    // The count goes from 1 to 2, so the drain leaves kept at 1, while loose falls to 0 and dies.
    kept->retain(); // as a parent retains a child
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(kept));

    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);

    AutoreleasePool::getInstance().drain(); // nothing queued: kept is not released again
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(AutoreleasePoolTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
    int deaths = 0;
    (new Counted(deaths, true))->autorelease();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 1u);
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 2);
}

struct Failing : Ref {
    bool init(bool succeed) { return succeed; }
};

TEST_F(AutoreleasePoolTest, CreateAutoreleasesOrReturnsNull) {
    // A failed init must also leave nothing queued.
    EXPECT_EQ(engine::createAutoreleased<Failing>(false), nullptr);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    Failing* made = engine::createAutoreleased<Failing>(true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(made));
    AutoreleasePool::getInstance().drain();
}

} // namespace
