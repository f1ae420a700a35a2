#pragma once
// ThreadPool: the worker threads with which the features of one geodata set are written
// or read in parallel. Its users make one pool per set: create it (one worker per
// hardware thread), create per-thread state for every identifier of getThreadIDs, hand
// in one task per feature, join, destroy. With no workers (getNumThreads() <= 0) they do
// the work on the calling thread instead.
//
// A task that throws ends its worker; the exception is kept and rethrown by join once
// every worker has ended. The other workers go on with the queued tasks.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ZirkProtobuf_export.h"

class ZIRKPROTOBUF_EXPORT ThreadPool {
public:
    using Task = std::function<void()>;

    // One worker per hardware thread (none when the system does not tell).
    ThreadPool();
    // That many workers; 0 records the calling thread's identifier and starts none, a
    // negative count starts none and records none.
    explicit ThreadPool(int numThreads);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    // Without an earlier join: drops the tasks not yet started, waits for the running
    // ones and ends the workers; a kept exception is dropped.
    ~ThreadPool();

    // The workers' identifiers in start order; fixed once the constructor returns.
    const std::vector<std::thread::id>& getThreadIDs() const { return threadIDs_; }
    int getNumThreads() const { return numThreads_; }

    // Queues the task; on one of this pool's workers it runs at once instead.
    void dispatch(Task task);

    // Runs every task handed in so far, ends the workers and rethrows a kept exception
    // (again on every later call). Returns at once for a pool of 0 threads.
    void join();

private:
    void init();
    void workerLoop();
    void stopAndJoin(bool dropQueued);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    bool stopping_ = false;
    bool dropQueued_ = false;
    std::exception_ptr error_;
    std::vector<std::thread> threads_;
    std::vector<std::thread::id> threadIDs_;
    int numThreads_;
    bool joined_ = false;
};
