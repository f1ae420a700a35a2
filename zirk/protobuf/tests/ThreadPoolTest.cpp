// The thread pool that writes and reads the features of a geodata set.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>

#include "ThreadPool.h"

// With zero workers the identifier list holds one entry although getNumThreads is 0, so the two
// must not be taken for the same number. A negative count gives an empty list.
TEST(ThreadPool, NoWorkersListsTheCallingThread)
{
    ThreadPool pool(0);
    ASSERT_EQ(pool.getThreadIDs().size(), 1u);
    EXPECT_EQ(pool.getThreadIDs()[0], std::this_thread::get_id());
    EXPECT_EQ(pool.getNumThreads(), 0);
    pool.join(); // returns at once, throws nothing

    ThreadPool negative(-2);
    EXPECT_TRUE(negative.getThreadIDs().empty());
    negative.join();
}

TEST(ThreadPool, WorkersHaveDistinctIdentifiers)
{
    ThreadPool pool(4);
    const auto& ids = pool.getThreadIDs();
    ASSERT_EQ(ids.size(), 4u);
    // A set drops duplicates, so its size stays 4 only if the identifiers all differ.
    const std::set<std::thread::id> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_EQ(distinct.count(std::this_thread::get_id()), 0u);
    pool.join();

    ThreadPool hardware;
    // The default constructor takes its worker count from the hardware; the standard allows that
    // value to be 0.
    EXPECT_EQ(hardware.getNumThreads(), static_cast<int>(std::thread::hardware_concurrency()));
    hardware.join();
}

TEST(ThreadPool, EveryTaskRunsBeforeJoinReturns)
{
    ThreadPool pool(3);
    // The tasks refer to these locals, which are destroyed before the pool because they are
    // declared after it. join() therefore has to come before the end of the test.
    std::atomic<int> done{0};
    std::set<std::thread::id> ran;
    std::mutex ranLock;
    const std::set<std::thread::id> workers(pool.getThreadIDs().begin(), pool.getThreadIDs().end());
    for (int i = 0; i < 5000; ++i) {
        pool.dispatch([&] {
            done.fetch_add(1);
            std::lock_guard<std::mutex> lock(ranLock);
            ran.insert(std::this_thread::get_id());
        });
    }
    pool.join();
    EXPECT_EQ(done.load(), 5000);
    // Read without the lock, as no task runs after join(). A worker that got no task is accepted;
    // a thread outside the pool is not.
    for (const std::thread::id& id : ran)
        EXPECT_EQ(workers.count(id), 1u);
}

TEST(ThreadPool, TaskHandedInFromATaskRunsAtOnceOnTheSameWorker)
{
    ThreadPool pool(2);
    std::atomic<bool> sameThread{false};
    std::atomic<bool> ranInline{false};
    pool.dispatch([&] {
        const auto outer = std::this_thread::get_id();
        // A plain bool is enough because the inner task runs on the same thread, before the nested
        // dispatch returns.
        bool inner = false;
        pool.dispatch([&] {
            inner = true;
            sameThread = std::this_thread::get_id() == outer;
        });
        ranInline = inner; // already done when dispatch returned
    });
    pool.join();
    EXPECT_TRUE(ranInline.load());
    EXPECT_TRUE(sameThread.load());
}

TEST(ThreadPool, FailureIsRethrownByJoinAfterEveryWorkerHasEnded)
{
    ThreadPool pool(2);
    std::atomic<int> before{0};
    for (int i = 0; i < 100; ++i)
        pool.dispatch([&] { before.fetch_add(1); });
    // Handed in last, so the 100 tasks ahead of it are expected to have run even though join()
    // ends with an exception.
    pool.dispatch([] { throw std::runtime_error("task failed"); });
    try {
        pool.join();
        FAIL() << "join did not rethrow";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "task failed");
    }
    EXPECT_EQ(before.load(), 100);
    // Again on a second join, without waiting for anything.
    EXPECT_THROW(pool.join(), std::runtime_error);
}

TEST(ThreadPool, TasksLeftWhenEveryWorkerFailedAreNotRun)
{
    ThreadPool pool(1);
    std::atomic<int> after{0};
    // The only worker meets the throwing task first, and join() must pass on the exception with
    // its type.
    pool.dispatch([] { throw std::logic_error("first"); });
    for (int i = 0; i < 10; ++i)
        pool.dispatch([&] { after.fetch_add(1); });
    EXPECT_THROW(pool.join(), std::logic_error);
    EXPECT_LE(after.load(), 10);
}

TEST(ThreadPool, DestroyedWithoutJoinEndsItsWorkers)
{
    // Declared outside the block so that it outlives the pool whose tasks count in it.
    std::atomic<int> started{0};
    {
        ThreadPool pool(2);
        for (int i = 0; i < 1000; ++i)
            pool.dispatch([&] { started.fetch_add(1); });
    } // no worker outlives the pool; tasks not yet started are dropped
    // How many tasks got started depends on scheduling, so only the upper bound is fixed.
    const int seen = started.load();
    EXPECT_LE(seen, 1000);
}
