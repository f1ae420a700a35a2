#pragma once
// The queue between the quality-control dialog (UI thread) and the thread
// that runs the library's checks (the long-job worker): the dialog hands
// over one check at a time, the worker takes them until the dialog closes.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class PruvikArbeidsko {
public:
    void Legg(std::function<void()> oppgave)
    {
        {
            std::lock_guard l(m_);
            if (lukket_)
                return;
            ko_.push_back(std::move(oppgave));
        }
        cv_.notify_all();
    }
    // No more work: the worker's Hent answers nothing once the queue is empty.
    void Lukk()
    {
        {
            std::lock_guard l(m_);
            lukket_ = true;
        }
        cv_.notify_all();
    }
    std::optional<std::function<void()>> Hent()
    {
        std::unique_lock l(m_);
        cv_.wait(l, [this] { return lukket_ || !ko_.empty(); });
        if (ko_.empty())
            return std::nullopt;
        auto f = std::move(ko_.front());
        ko_.pop_front();
        return f;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> ko_;
    bool lukket_ = false;
};
