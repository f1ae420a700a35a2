#pragma once
// Internal: requests that one thread makes of another and waits for (sent
// messages and UI calls). A request is queued both as a Qt event to an object
// of the target thread and in that thread's inbox; whichever comes first, the
// event loop or a wait of the target thread, runs it.
#include <QtCore/QEvent>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QThread;

namespace plat::qt::detail {

struct Request {
    enum class State { Waiting, Running, Done, Cancelled };
    QThread* thread = nullptr;
    std::function<std::optional<intptr_t>()> run;
    // Holds only values: a waiter may leave it once shutdown has started,
    // even while it runs.
    bool valuesOnly = false;
    State state = State::Waiting;
    std::optional<intptr_t> result;
};

// Queues req for receiver's thread (receiver must stay alive during the call).
void queue(QObject* receiver, const std::shared_ptr<Request>& req);
// Queues req for req->thread without an event: only a wait of that thread
// runs it (a thread that waits for the UI thread, asked for work meanwhile).
// False when shutdown had started: req is cancelled.
bool queueForWaiter(const std::shared_ptr<Request>& req);
// Whether req was taken for running (or is done), as against waiting or
// cancelled.
bool taken(const std::shared_ptr<Request>& req);
// Waits until req is done; nothing when cancelled or given up.
std::optional<intptr_t> wait(const std::shared_ptr<Request>& req,
                             std::optional<std::chrono::steady_clock::time_point> deadline = {});
bool shuttingDown();
// Sets the shutdown state; starting it cancels every request not yet taken.
void setShuttingDown(bool on);

// The event type of queued requests, and the event's handling in its receiver.
QEvent::Type requestEventType();
void runRequestEvent(QEvent* event);

} // namespace plat::qt::detail
