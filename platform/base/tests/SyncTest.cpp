/*
 * Checks the events, semaphore and lock from Sync.h, first on one thread and then between several.
 * A wait of 0 only polls, a short one must time out, and one without a limit blocks until another
 * thread signals. Results are counted in atomics and read after a join or an event.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Sync.h"

TEST(Event, ManualResetStaysSetUntilReset) {
    // The first argument chooses manual reset, the second the starting state.
    plat::Event e(true, false);
    EXPECT_FALSE(e.wait(0));
    EXPECT_FALSE(e.wait(20));
    e.set();
    EXPECT_TRUE(e.wait(0));
    EXPECT_TRUE(e.wait());
    EXPECT_TRUE(e.isSet());
    e.reset();
    EXPECT_FALSE(e.isSet());
    EXPECT_FALSE(e.wait(0));
    EXPECT_TRUE(plat::Event(true, true).wait(0));
}

TEST(Event, ManualResetReleasesEveryWaiter) {
    plat::Event e(true, false);
    std::atomic<int> passed{0};
    std::vector<std::thread> waiters;
    // The result is the same whether a thread waits before or after set(), because the event stays
    // set.
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] { passed += e.wait(plat::kInfinite) ? 1 : 0; });
    e.set();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(passed, 4);
}

TEST(Event, AutoResetLetsOneWaiterThrough) {
    plat::Event e(false, true);
    EXPECT_TRUE(e.wait(0));
    EXPECT_FALSE(e.isSet());
    EXPECT_FALSE(e.wait(10));

    std::atomic<int> passed{0};
    plat::Event done(false, false);
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back([&] {
            if (e.wait())
                ++passed;
            done.set();
        });
    e.set();
    // The passing thread counts itself before it sets done, so the count is ready here. The other
    // thread stays blocked until the second set().
    ASSERT_TRUE(done.wait());
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(e.isSet());
    e.set();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(passed, 2);
}

TEST(Semaphore, CountsUpToItsMaximum) {
    plat::Semaphore s(0, 2);
    EXPECT_FALSE(s.wait(0));
    EXPECT_FALSE(s.wait(10));
    EXPECT_TRUE(s.release());
    EXPECT_FALSE(s.release(2));  // would pass the maximum: nothing changes
    EXPECT_EQ(s.count(), 1);
    // Zero and negative amounts are refused as well.
    EXPECT_FALSE(s.release(0));
    EXPECT_FALSE(s.release(-1));
    EXPECT_TRUE(s.release(1));
    EXPECT_FALSE(s.release());
    EXPECT_TRUE(s.wait(0));
    EXPECT_TRUE(s.wait());
    EXPECT_FALSE(s.wait(10));
    EXPECT_EQ(s.count(), 0);
}

TEST(Semaphore, RejectsBadCounts) {
    // A maximum of 0, a start above the maximum and a negative start are all rejected.
    EXPECT_THROW(plat::Semaphore(0, 0), std::invalid_argument);
    EXPECT_THROW(plat::Semaphore(3, 2), std::invalid_argument);
    EXPECT_THROW(plat::Semaphore(-1, 2), std::invalid_argument);
}

TEST(Semaphore, ReleaseWakesBlockedWaiters) {
    plat::Semaphore s(0, 10);
    std::atomic<int> passed{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] { passed += s.wait() ? 1 : 0; });
    EXPECT_TRUE(s.release(3));
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(passed, 3);
    EXPECT_EQ(s.count(), 0);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
    plat::CriticalSection cs;
    cs.enter();
    cs.enter();
    // Tries from a new thread, since the lock would let its owner in again. The join ends that
    // thread before the result is read.
    const auto otherTries = [&] {
        bool got = false;
        std::thread([&] {
            got = cs.tryEnter();
            if (got)
                cs.leave();
        }).join();
        return got;
    };
    EXPECT_FALSE(otherTries());
    cs.leave();
    // Two enters need two leaves, so the lock is still held here.
    EXPECT_FALSE(otherTries());
    cs.leave();
    EXPECT_TRUE(otherTries());
    std::lock_guard lock(cs);
    EXPECT_TRUE(cs.tryEnter());
    // Balances only tryEnter(); the guard releases its own hold.
    cs.leave();
}
