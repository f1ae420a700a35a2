/*
 * Runs the job on a thread of its own while a local event loop keeps the UI thread alive, then
 * joins the thread and rethrows to the caller whatever the job threw.
 */
#include "GavloKortJobb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

#include <atomic>
#include <exception>
#include <thread>

#include "UiThread.h"

void GavloKjorKortJobb(QWidget* side, const std::function<void()>& arbeid)
{
    if (!QCoreApplication::instance() || !plat::qt::isUiThread()) {
        arbeid();
        return;
    }
    QPointer<QWidget> vakt(side);
    const bool varPaa = side && side->isEnabled();
    if (varPaa)
        side->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    QEventLoop loop;
    std::atomic<bool> ferdig{false};
    std::exception_ptr feil;
    std::thread traad([&] {
        try {
            arbeid();
        } catch (...) {
            feil = std::current_exception();
        }
        ferdig = true;
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // The quit may be queued before the loop runs; it is handled then.
    if (!ferdig)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop can end before the job, for instance when the application quits. The thread refers
    // to locals of this function, so it must not return until the job is done.
    while (!ferdig)
        loop.processEvents(QEventLoop::ExcludeUserInputEvents);
    traad.join();

    QGuiApplication::restoreOverrideCursor();
    // The widget may have been deleted while events were handled; one that was disabled beforehand
    // stays so.
    if (varPaa && vakt)
        vakt->setEnabled(true);
    if (feil)
        std::rethrow_exception(feil);
}
