#include "ThreadPool.h"

#include <utility>

namespace {

// The pool whose worker the current thread is, if any.
thread_local const ThreadPool* currentPool = nullptr;

} // namespace

ThreadPool::ThreadPool() : numThreads_(static_cast<int>(std::thread::hardware_concurrency()))
{
    init();
}

ThreadPool::ThreadPool(int numThreads) : numThreads_(numThreads)
{
    init();
}

ThreadPool::~ThreadPool()
{
    if (!joined_)
        stopAndJoin(true);
}

void ThreadPool::init()
{
    if (numThreads_ == 0) {
        threadIDs_.push_back(std::this_thread::get_id());
        return;
    }
    try {
        for (int i = 0; i < numThreads_; ++i) {
            threads_.emplace_back([this] { workerLoop(); });
            threadIDs_.push_back(threads_.back().get_id());
        }
    } catch (...) {
        // A thread that could not be started: the ones that run must not outlive us.
        stopAndJoin(true);
        throw;
    }
}

void ThreadPool::workerLoop()
{
    currentPool = this;
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
            if (queue_.empty() || dropQueued_)
                return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            task();
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!error_)
                error_ = std::current_exception();
            return; // a failed task ends its worker
        }
    }
}

void ThreadPool::dispatch(Task task)
{
    if (currentPool == this) {
        task();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ThreadPool::stopAndJoin(bool dropQueued)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        dropQueued_ = dropQueued;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable())
            thread.join();
    }
    joined_ = true;
}

void ThreadPool::join()
{
    if (numThreads_ == 0)
        return;
    if (!joined_)
        stopAndJoin(false);
    std::exception_ptr error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        error = error_;
    }
    if (error)
        std::rethrow_exception(error);
}
