/*
 * Carries requests between threads and blocks the sender until there is an answer. A request goes
 * into the target thread's inbox and, through queue, also into its event loop; execute claims it
 * under the lock, so the second path to reach it finds it taken. A thread in wait serves its own
 * inbox, so two threads that send to each other both get on. One mutex guards the inboxes, the
 * shutdown flag and the state and result of the requests.
 */
#include "Dispatch.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace plat::qt::detail {
namespace {

struct Dispatcher {
    // Not recursive: it must be free when a handler runs and when a RequestEvent is destroyed, as
    // both may lock it.
    std::mutex m;
    std::condition_variable cv;
    std::unordered_map<QThread*, std::deque<std::shared_ptr<Request>>> inbox;
    bool shutdown = false;
};

Dispatcher& dispatcher() {
    static auto* d = new Dispatcher; // lives to the end: threads may still wait at exit
    return *d;
}

// The caller holds d.m. An emptied queue goes too, so finished threads leave no keys behind.
void removeFromInbox(Dispatcher& d, const std::shared_ptr<Request>& req) {
    auto it = d.inbox.find(req->thread);
    if (it == d.inbox.end())
        return;
    auto& q = it->second;
    q.erase(std::remove(q.begin(), q.end(), req), q.end());
    if (q.empty())
        d.inbox.erase(it);
}

// Takes req for running; false when another path took it or it was cancelled.
bool claim(Dispatcher& d, const std::shared_ptr<Request>& req) {
    if (req->state != Request::State::Waiting)
        return false;
    // State and inbox change under the same lock: an inbox holds only Waiting requests, and wait
    // would spin on a front entry that cannot be claimed.
    req->state = Request::State::Running;
    removeFromInbox(d, req);
    return true;
}

void execute(const std::shared_ptr<Request>& req) {
    auto& d = dispatcher();
    {
        std::lock_guard lk(d.m);
        if (!claim(d, req))
            return;
    }
    std::optional<intptr_t> result;
    try {
        // Runs without the lock, so the handler can itself send and wait.
        result = req->run();
    } catch (...) {
        // A handler that throws has not answered; the sender gets nothing.
        result.reset();
    }
    std::lock_guard lk(d.m);
    req->state = Request::State::Done;
    req->result = result;
    d.cv.notify_all();
}

class RequestEvent final : public QEvent {
public:
    explicit RequestEvent(std::shared_ptr<Request> req) : QEvent(requestEventType()), req_(std::move(req)) {}
    ~RequestEvent() override {
        // Dropped without being run (the receiver died): the request fails.
        auto& d = dispatcher();
        std::lock_guard lk(d.m);
        if (req_->state == Request::State::Waiting) {
            removeFromInbox(d, req_);
            req_->state = Request::State::Done;
            req_->result.reset();
            d.cv.notify_all();
        }
    }
    const std::shared_ptr<Request>& request() const { return req_; }

private:
    std::shared_ptr<Request> req_;
};

} // namespace

QEvent::Type requestEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void runRequestEvent(QEvent* event) {
    execute(static_cast<RequestEvent*>(event)->request());
}

void queue(QObject* receiver, const std::shared_ptr<Request>& req) {
    // Inbox first, then the event: posted earlier, the event could run the request before it was
    // listed and leave a finished entry behind. The lock is released by now, since postEvent may
    // delete the event at once.
    if (queueForWaiter(req))
        QCoreApplication::postEvent(receiver, new RequestEvent(req));
}

bool queueForWaiter(const std::shared_ptr<Request>& req) {
    auto& d = dispatcher();
    std::lock_guard lk(d.m);
    if (d.shutdown) {
        req->state = Request::State::Cancelled;
        return false;
    }
    d.inbox[req->thread].push_back(req);
    d.cv.notify_all(); // the target thread may be waiting for a send of its own
    return true;
}

// Tells apart the empty results of wait: true after a timeout if the handler had already started,
// false if the request was cancelled before that.
bool taken(const std::shared_ptr<Request>& req) {
    auto& d = dispatcher();
    std::lock_guard lk(d.m);
    return req->state == Request::State::Running || req->state == Request::State::Done;
}

std::optional<intptr_t> wait(const std::shared_ptr<Request>& req,
                             std::optional<std::chrono::steady_clock::time_point> deadline) {
    auto& d = dispatcher();
    QThread* self = QThread::currentThread();
    std::unique_lock lk(d.m);
    for (;;) {
        if (req->state == Request::State::Done)
            return req->result;
        if (req->state == Request::State::Cancelled)
            return std::nullopt;
        // A running request that may refer to the sender's data is still waited for during
        // shutdown.
        if (d.shutdown && req->valuesOnly)
            return std::nullopt;
        // Serve what was sent to this thread while it waits.
        auto it = d.inbox.find(self);
        if (it != d.inbox.end() && !it->second.empty()) {
            // A copy, because claim erases the queue's own pointer.
            auto other = it->second.front();
            lk.unlock();
            execute(other);
            lk.lock();
            continue;
        }
        if (deadline) {
            // Checked only when the inbox is empty, so serving others can take longer than the
            // deadline.
            if (d.cv.wait_until(lk, *deadline) == std::cv_status::timeout) {
                if (req->state == Request::State::Done)
                    return req->result;
                // Cancelled so that the target cannot run it later; one already running goes on,
                // and its result is not returned here.
                if (req->state == Request::State::Waiting) {
                    req->state = Request::State::Cancelled;
                    removeFromInbox(d, req);
                }
                return std::nullopt;
            }
        } else {
            d.cv.wait(lk);
        }
    }
}

bool shuttingDown() {
    auto& d = dispatcher();
    std::lock_guard lk(d.m);
    return d.shutdown;
}

void setShuttingDown(bool on) {
    auto& d = dispatcher();
    std::lock_guard lk(d.m);
    d.shutdown = on;
    if (!on)
        return;
    // Running requests have left the inboxes and finish normally. Events still posted for
    // cancelled ones fail the claim and do nothing.
    for (auto& [thread, q] : d.inbox)
        for (auto& req : q)
            req->state = Request::State::Cancelled;
    d.inbox.clear();
    d.cv.notify_all();
}

} // namespace plat::qt::detail
