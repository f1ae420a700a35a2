/*
 * Carries work from any thread to the thread of the application object, shows dialogs there and
 * ends them at shutdown. A call from another thread becomes a Request, queued to one shared
 * invoker object, and the caller waits for its answer. runModal also records which thread is
 * waiting, so that runOnModalCaller can send work back the other way. Message boxes of the notify
 * hook take the same road. The shutdown flag is shared by all of this and is tested again when
 * queued work starts, because it can change while the work is in the queue.
 */
#include "UiThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

#include <atomic>
#include <mutex>
#include <vector>

#include "Dispatch.h"
#include "Notify.h"

namespace plat::qt {
namespace {

// Receives the queued calls on the UI thread.
class UiInvoker final : public QObject {
public:
    // Qt delivers events on the thread an object lives in, which is what brings a queued request's
    // body to the UI thread.
    bool event(QEvent* e) override {
        if (e->type() == detail::requestEventType()) {
            detail::runRequestEvent(e);
            return true;
        }
        return QObject::event(e);
    }
};

QObject* invoker() {
    // Made on first use, moved to the UI thread; kept for the life of the process.
    static std::mutex m;
    static UiInvoker* inv = nullptr;
    std::lock_guard lk(m);
    if (!inv) {
        inv = new UiInvoker;
        // Done under the lock, so no other thread gets the object before it has moved. An
        // application object must exist; callers check for it, or know it from isUiThread() being
        // false.
        inv->moveToThread(QCoreApplication::instance()->thread());
    }
    return inv;
}

// The threads whose runModal bodies the UI thread runs now, innermost last
// (the UI thread's only).
std::vector<QThread*>& modalCallers() {
    static std::vector<QThread*> callers;
    return callers;
}

// done(dialog::Cancel) makes exec return 2, which is neither Accepted (1) nor Rejected (0), so
// execDialog hands it on unchanged as Cancel.
void endOpenDialogs() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Popup menus run loops of their own too.
    for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* w : widgets)
        if (auto* dlg = qobject_cast<QDialog*>(w); dlg && dlg->isVisible())
            dlg->done(dialog::Cancel);
}

} // namespace

bool isUiThread() {
    auto* app = QCoreApplication::instance();
    return !app || app->thread() == QThread::currentThread();
}

bool runOnUiThread(const std::function<void()>& body) {
    // Only other threads are refused after shutdown has started; on the UI thread the body still
    // runs.
    if (detail::shuttingDown() && !isUiThread())
        return false;
    if (isUiThread()) {
        body();
        return true;
    }
    auto req = std::make_shared<detail::Request>();
    req->thread = QCoreApplication::instance()->thread();
    // The body is held by reference, which relies on this frame staying until the wait ends. The 1
    // has no meaning of its own: having any value says that the body ran.
    req->run = [&body]() -> std::optional<intptr_t> {
        body();
        return 1;
    };
    detail::queue(invoker(), req);
    return detail::wait(req).has_value();
}

void postToUiThread(std::function<void()> body) {
    if (isUiThread()) {
        body();
        return;
    }
    if (detail::shuttingDown())
        return;
    QMetaObject::invokeMethod(
        invoker(),
        [b = std::move(body)] {
            // Tested again here, since shutdown may have started between queueing and running.
            if (!detail::shuttingDown())
                b();
        },
        Qt::QueuedConnection);
}

int runModal(const std::function<int()>& body) {
    // This start value is also the answer when the body below returns early for shutdown, a case
    // in which runOnUiThread itself reports true.
    int result = dialog::Cancel;
    // Null on the UI thread: no other thread waits then, and nothing is put on the stack.
    QThread* caller = isUiThread() ? nullptr : QThread::currentThread();
    if (!runOnUiThread([&] {
            if (detail::shuttingDown())
                return;
            // While the body runs the caller waits and may be asked for work.
            struct Caller {
                explicit Caller(QThread* t) : thread(t) {
                    if (thread)
                        modalCallers().push_back(thread);
                }
                // Popping in the destructor keeps the stack right even if body throws. Nested
                // calls leave in reverse order, so back() is the innermost waiting thread.
                ~Caller() {
                    if (thread)
                        modalCallers().pop_back();
                }
                QThread* thread;
            } waiting(caller);
            result = body();
        }))
        return dialog::Cancel;
    return result;
}

bool runOnModalCaller(const std::function<void()>& body) {
    if (!isUiThread() || modalCallers().empty() || detail::shuttingDown())
        return false;
    auto req = std::make_shared<detail::Request>();
    req->thread = modalCallers().back();
    // Shared, because the other thread may still be inside ~Done when this frame sees the flag and
    // returns.
    auto done = std::make_shared<std::atomic<bool>>(false);
    req->run = [&body, done]() -> std::optional<intptr_t> {
        struct Done {
            std::shared_ptr<std::atomic<bool>> flag;
            // Runs when body throws too, so the loop below cannot miss the end. The flag is set
            // before the wake-up, or the loop could wake, find it unset and sleep again.
            ~Done() {
                flag->store(true);
                postToUiThread([] {}); // wakes the loop below
            }
        } end{done};
        body();
        return 1;
    };
    detail::queueForWaiter(req);
    // A timer as well: a wake-up is dropped once shutdown has started.
    QTimer tick;
    // Lets the loop test its condition at least about every 50 ms, even when no other event
    // arrives.
    tick.start(50);
    // Until it ran, or until shutdown took it before it started (body is
    // this frame's: a started body is always waited for).
    while (!done->load() && (detail::taken(req) || !detail::shuttingDown()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    return done->load();
}

int execDialog(QDialog& dlg) {
    if (detail::shuttingDown())
        return dialog::Cancel;
    const int r = dlg.exec();
    if (r == QDialog::Accepted)
        return dialog::Ok;
    if (r == QDialog::Rejected)
        return dialog::Cancel;
    return r;
}

void beginShutdown() {
    if (detail::shuttingDown())
        return;
    // Set before the dialogs are ended, so code that resumes after its exec already sees the
    // shutdown.
    detail::setShuttingDown(true);
    if (!QCoreApplication::instance())
        return;
    if (isUiThread())
        endOpenDialogs();
    else
        QMetaObject::invokeMethod(invoker(), [] { endOpenDialogs(); }, Qt::QueuedConnection);
}

void cancelOpenDialogs() {
    if (!QCoreApplication::instance())
        return;
    if (isUiThread())
        endOpenDialogs();
    else
        QMetaObject::invokeMethod(invoker(), [] { endOpenDialogs(); }, Qt::QueuedConnection);
}

bool shutdownStarted() { return detail::shuttingDown(); }

// Only clears the flag: dialogs already ended stay closed, and dropped work is not queued again.
void cancelShutdown() { detail::setShuttingDown(false); }

namespace {

QMessageBox::Icon iconOf(NotifyKind kind) {
    switch (kind) {
    case NotifyKind::Warning: return QMessageBox::Warning;
    case NotifyKind::Error: return QMessageBox::Critical;
    case NotifyKind::Question: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

QMessageBox::StandardButton buttonOf(NotifyAnswer a) {
    switch (a) {
    case NotifyAnswer::Cancel: return QMessageBox::Cancel;
    case NotifyAnswer::Yes: return QMessageBox::Yes;
    case NotifyAnswer::No: return QMessageBox::No;
    case NotifyAnswer::Retry: return QMessageBox::Retry;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::StandardButtons buttonsOf(NotifyButtons b) {
    switch (b) {
    case NotifyButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case NotifyButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case NotifyButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case NotifyButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

NotifyAnswer answerOf(int button, NotifyButtons buttons) {
    switch (button) {
    case QMessageBox::Ok: return NotifyAnswer::Ok;
    case QMessageBox::Yes: return NotifyAnswer::Yes;
    case QMessageBox::No: return NotifyAnswer::No;
    case QMessageBox::Retry: return NotifyAnswer::Retry;
    default:
        // Closed by the window's close button: No where there is no Cancel.
        return buttons == NotifyButtons::YesNo ? NotifyAnswer::No
               : buttons == NotifyButtons::Ok  ? NotifyAnswer::Ok
                                               : NotifyAnswer::Cancel;
    }
}

} // namespace

void installNotifyHook() {
    // Taking the old hook out first gives the new one something to fall back on. Debug notices,
    // and programs without a QApplication, go to it, or get the default answer if there was none.
    NotifyHook previous = setNotifyHook({});
    setNotifyHook([previous](const NotifyRequest& r) -> NotifyAnswer {
        if (r.kind == NotifyKind::Debug || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return previous ? previous(r) : r.defaultAnswer;
        NotifyAnswer answer = NotifyAnswer::Cancel;
        const QString title = QString::fromUtf16(r.title.data(), static_cast<qsizetype>(r.title.size()));
        const QString text = QString::fromUtf16(r.text.data(), static_cast<qsizetype>(r.text.size()));
        const bool ran = runOnUiThread([&] {
            if (detail::shuttingDown())
                return;
            QMessageBox box(iconOf(r.kind), title, text, buttonsOf(r.buttons), QApplication::activeWindow());
            box.setDefaultButton(buttonOf(r.defaultAnswer));
            const int b = box.exec();
            // Shutdown overrides the button: a Yes/No box ended by it answers Cancel, where
            // answerOf would have given No.
            answer = detail::shuttingDown() ? NotifyAnswer::Cancel : answerOf(b, r.buttons);
        });
        return ran ? answer : NotifyAnswer::Cancel;
    });
}

} // namespace plat::qt
