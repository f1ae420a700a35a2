/*
 * Gives QObjects numeric ids through which any thread can post or send messages and run timers.
 * Registering hangs a MessagePort child on the object and enters it in one table for the process;
 * the other functions look the id up there under the table's mutex. Posted messages travel as
 * events, sends from another thread as requests that the sender waits for, and both end in the
 * port's deliver on the object's own thread. An id stops working when it is unregistered or its
 * object is destroyed.
 */
#include "Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QVariant>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Dispatch.h"

namespace plat::qt {
namespace {

// The object carries its id in this property. The value can outlive the registration, so readers
// check it against the table.
constexpr const char* kIdProperty = "plat_qt_windowId";

QEvent::Type messageEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

class MessageEvent final : public QEvent {
public:
    MessageEvent(uint32_t m, uintptr_t w, intptr_t l) : QEvent(messageEventType()), message(m), wParam(w), lParam(l) {}
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// A child of the registered object, on its thread: receives its messages and
// owns its timers. It dies with the object, which ends the handle.
class MessagePort final : public QObject {
public:
    // Being a child of target ties the port to the object's thread and has Qt delete it with the
    // object.
    MessagePort(QObject* target, WindowId id, MessageHandler handler)
        : QObject(target), id_(id), handler_(std::move(handler)) {}
    ~MessagePort() override;

    WindowId id() const { return id_; }
    void setHandler(MessageHandler h) { handler_ = std::move(h); }
    intptr_t deliver(uint32_t m, uintptr_t w, intptr_t l) {
        // Keep the handler alive while it runs: it may register the window again.
        MessageHandler h = handler_;
        return h ? h(m, w, l) : 0;
    }
    // For the port's thread only, as QTimer demands. A known id keeps its QTimer and is just
    // restarted with the new interval, so the timeout is connected once and does not fire twice.
    void startTimer(uint32_t timerId, uint32_t ms) {
        auto& t = timers_[timerId];
        if (!t) {
            t = new QTimer(this);
            QObject::connect(t, &QTimer::timeout, this, [this, timerId] { deliver(msg::Timer, timerId, 0); });
        }
        // QTimer takes a signed int, so larger intervals are cut to INT32_MAX instead of turning
        // negative.
        t->start(static_cast<int>(std::min<uint32_t>(ms, INT32_MAX)));
    }
    void stopTimer(uint32_t timerId) {
        auto it = timers_.find(timerId);
        if (it == timers_.end())
            return;
        delete it->second;
        timers_.erase(it);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == messageEventType()) {
            auto* me = static_cast<MessageEvent*>(e);
            deliver(me->message, me->wParam, me->lParam);
            return true;
        }
        // Sends from other threads arrive here; the sender waits in detail::wait meanwhile.
        if (e->type() == detail::requestEventType()) {
            detail::runRequestEvent(e);
            return true;
        }
        return QObject::event(e);
    }

private:
    WindowId id_;
    MessageHandler handler_;
    std::map<uint32_t, QTimer*> timers_;
};

struct Entry {
    // Not owned: the port belongs to its object. Its destructor needs the table's lock to remove
    // the entry, so a port found under the lock stays alive while the lock is held.
    MessagePort* port = nullptr;
    std::map<uint32_t, bool> timers; // ids of running timers, for answers off the window's thread
};

// One mutex guards all the fields. Ids count up and are not given out twice, so an old id cannot
// come to mean a newer window.
struct Table {
    std::mutex m;
    std::unordered_map<uint64_t, Entry> windows;
    uint64_t next = 1;
    std::unordered_map<std::string, uint32_t> names;
    uint32_t nextMessage = msg::FirstRegistered;
};

Table& table() {
    static auto* t = new Table; // windows may die after static destruction began
    return *t;
}

// Waits for the lock, and so for any function that is using the port at that moment. After
// unregisterWindow the entry is already gone and there is nothing to erase.
MessagePort::~MessagePort() {
    auto& t = table();
    std::lock_guard lk(t.m);
    auto it = t.windows.find(static_cast<uint64_t>(id_));
    if (it != t.windows.end() && it->second.port == this)
        t.windows.erase(it);
}

} // namespace

WindowId registerWindow(QObject* target, MessageHandler handler) {
    if (!target)
        return WindowId::None;
    auto& t = table();
    const QVariant existing = target->property(kIdProperty);
    if (existing.isValid()) {
        std::lock_guard lk(t.m);
        // A second registration keeps the id and only swaps the handler. If the property is left
        // from an ended registration, nothing is found and a new id is made below.
        auto it = t.windows.find(existing.toULongLong());
        if (it != t.windows.end()) {
            it->second.port->setHandler(std::move(handler));
            return it->second.port->id();
        }
    }
    WindowId id;
    {
        std::lock_guard lk(t.m);
        id = static_cast<WindowId>(t.next++);
    }
    // Call registerWindow on target's thread: Qt wants a child made in its parent's thread. The
    // entry is added only after this, so a lookup does not meet an id without a port.
    auto* port = new MessagePort(target, id, std::move(handler));
    {
        std::lock_guard lk(t.m);
        t.windows[static_cast<uint64_t>(id)].port = port;
    }
    target->setProperty(kIdProperty, QVariant::fromValue<qulonglong>(static_cast<uint64_t>(id)));
    return id;
}

void unregisterWindow(WindowId id) {
    auto& t = table();
    MessagePort* port = nullptr;
    {
        std::lock_guard lk(t.m);
        auto it = t.windows.find(static_cast<uint64_t>(id));
        if (it == t.windows.end())
            return;
        port = it->second.port;
        t.windows.erase(it);
        // Another thread's object must not be deleted or changed from here. The port's own thread
        // deletes it later, and the property stays, but no longer leads to an entry.
        if (port->thread() != QThread::currentThread()) {
            port->deleteLater();
            return;
        }
    }
    if (QObject* target = port->parent())
        target->setProperty(kIdProperty, QVariant());
    // Outside the lock, because the destructor locks the same mutex, which is not recursive.
    delete port;
}

bool isWindow(WindowId id) {
    auto& t = table();
    std::lock_guard lk(t.m);
    return t.windows.count(static_cast<uint64_t>(id)) != 0;
}

// The lock ends on return, so the pointer is good only for as long as the caller knows the object
// to live.
QObject* windowObject(WindowId id) {
    auto& t = table();
    std::lock_guard lk(t.m);
    auto it = t.windows.find(static_cast<uint64_t>(id));
    return it == t.windows.end() ? nullptr : it->second.port->parent();
}

WindowId windowIdOf(const QObject* target) {
    if (!target)
        return WindowId::None;
    const QVariant v = target->property(kIdProperty);
    if (!v.isValid())
        return WindowId::None;
    const auto id = static_cast<WindowId>(v.toULongLong());
    return isWindow(id) ? id : WindowId::None;
}

bool postMessage(WindowId id, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto& t = table();
    std::lock_guard lk(t.m);
    auto it = t.windows.find(static_cast<uint64_t>(id));
    if (it == t.windows.end())
        return false;
    // Under the lock: the port cannot be deleted meanwhile.
    QCoreApplication::postEvent(it->second.port, new MessageEvent(message, wParam, lParam));
    return true;
}

namespace {

// Gives nothing when the window is unknown or the request was not answered. The deadline limits
// only the wait for another thread; a direct call on the window's own thread takes as long as its
// handler does.
std::optional<intptr_t> send(WindowId id, uint32_t message, uintptr_t wParam, intptr_t lParam,
                             std::optional<std::chrono::steady_clock::time_point> deadline) {
    auto& t = table();
    auto req = std::make_shared<detail::Request>();
    QPointer<MessagePort> direct;
    {
        std::lock_guard lk(t.m);
        auto it = t.windows.find(static_cast<uint64_t>(id));
        if (it == t.windows.end())
            return std::nullopt;
        MessagePort* port = it->second.port;
        if (port->thread() == QThread::currentThread()) {
            direct = port;
        } else {
            // The port may be deleted before the request's turn comes; the pointer is null then
            // and the sender gets nothing.
            QPointer<MessagePort> target(port);
            req->thread = port->thread();
            req->valuesOnly = true;
            req->run = [target, message, wParam, lParam]() -> std::optional<intptr_t> {
                if (!target)
                    return std::nullopt;
                return target->deliver(message, wParam, lParam);
            };
            detail::queue(port, req);
        }
    }
    // Called after the lock is released, since the handler may itself post, send or set timers,
    // which lock the table again.
    if (direct)
        return direct->deliver(message, wParam, lParam);
    return detail::wait(req, deadline);
}

} // namespace

std::optional<intptr_t> sendMessage(WindowId id, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return send(id, message, wParam, lParam, std::nullopt);
}

std::optional<intptr_t> sendMessageTimeout(WindowId id, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                           uint32_t timeoutMs) {
    // A fixed point in time, so the time spent in the queue counts as well as the handler's own.
    return send(id, message, wParam, lParam, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
}

// Gives one number for each name in this process, ignoring the case of ASCII letters: "MyEvent"
// and "myevent" share theirs. Zero means an empty name or that the range is used up; names already
// known are still found then.
uint32_t registerMessage(std::string_view name) {
    if (name.empty())
        return 0;
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    auto& t = table();
    std::lock_guard lk(t.m);
    auto it = t.names.find(key);
    if (it != t.names.end())
        return it->second;
    if (t.nextMessage > msg::LastRegistered)
        return 0;
    const uint32_t number = t.nextMessage++;
    t.names.emplace(std::move(key), number);
    return number;
}

bool setTimer(WindowId id, uint32_t timerId, uint32_t intervalMs) {
    auto& t = table();
    std::lock_guard lk(t.m);
    auto it = t.windows.find(static_cast<uint64_t>(id));
    if (it == t.windows.end())
        return false;
    // Noted at once, even if the start is only queued, so that killTimer can answer from any
    // thread without asking the port.
    it->second.timers[timerId] = true;
    MessagePort* port = it->second.port;
    // From another thread the start is queued with the port as its context, so Qt drops it if the
    // port is deleted first. Starts and stops queued by one thread keep their order.
    if (port->thread() == QThread::currentThread())
        port->startTimer(timerId, intervalMs);
    else
        QMetaObject::invokeMethod(port, [port, timerId, intervalMs] { port->startTimer(timerId, intervalMs); },
                                  Qt::QueuedConnection);
    return true;
}

bool killTimer(WindowId id, uint32_t timerId) {
    auto& t = table();
    std::lock_guard lk(t.m);
    auto it = t.windows.find(static_cast<uint64_t>(id));
    // The erased count tells whether the timer was set; killing it a second time gives false.
    if (it == t.windows.end() || it->second.timers.erase(timerId) == 0)
        return false;
    MessagePort* port = it->second.port;
    if (port->thread() == QThread::currentThread())
        port->stopTimer(timerId);
    else
        QMetaObject::invokeMethod(port, [port, timerId] { port->stopTimer(timerId); }, Qt::QueuedConnection);
    return true;
}

} // namespace plat::qt
